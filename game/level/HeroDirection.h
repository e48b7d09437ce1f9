#pragma once

// The hero's poses; the values are stable ints.
enum class HeroDirection : int {
    RunLeft = 0,
    RunRight = 1,
    JumpLeft = 2,
    JumpRight = 3,
    FallLeft = 4,
    FallRight = 5,
    StandLeft = 6,
    StandRight = 7,
    Dead = 8,
};
