#pragma once

// The frame animations of the catalogue; the value is also the animation cache key.
// 5 and 6 have no animation.
enum class AnimationType : int {
    Run = 0,
    Mouse = 1,
    Crab = 2,
    Bird = 3,
    Spikey = 4,
    Water = 7,
    GoldBlock = 8,
    Strawberry = 9,
    Star = 10,
};
