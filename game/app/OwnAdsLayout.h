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
    // Kept clear at each end of the row: the main menu's rate button (its right edge is 116
    // from the visible left) and a gap. A row wider than the rest is scaled down to it.
    static constexpr float kSideRoom = 116 + kGap;
    // Icons the row shows: as many as fit at the largest size in the 960 design width's
    // room, 5 x 100 + 4 x 30 = 620 of 668.
    static constexpr int kMostIcons =
        static_cast<int>((960 - 2 * kSideRoom + kGap) / (kLargestIcon + kGap));
    // Room kept between the row, its animations at their peak, and the lowest button above
    // it (the main menu's play button, the pause panel's options).
    static constexpr float kClearance = 4;
    // The animations' peaks: a pulsing icon grows to this scale of its rest size, a hopping
    // one rises this high.
    static constexpr float kPulse = 1.2f;
    static constexpr float kHop = 20;
    // A row that would be drawn smaller than this (a 100-pixel icon at 40) is hidden.
    static constexpr float kSmallestScale = 0.4f;
};
