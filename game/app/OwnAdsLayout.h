#pragma once

// Where the promoted-apps strip stands and how much it holds, in design pixels (960 x 540).
struct OwnAdsLayout {
    // The row's middle stands this far above the visible area's bottom.
    static constexpr float kAboveBottom = 50;
    // Room between neighbouring icons.
    static constexpr float kGap = 30;
    // An icon is drawn at its own size up to this side: the band below the row's middle
    // allows twice kAboveBottom, and the main menu's play button starts above it (110).
    static constexpr float kLargestIcon = 2 * kAboveBottom;
    // Icons the row can show: at the largest size, with a gap's room either side, they fit
    // between the main menu's rate button (whose right edge is 116 from the left) and its
    // mirror on the right: 5 x 100 + 4 x 30 = 620 of the 668 left of the 960.
    static constexpr int kMostIcons = 5;
};
