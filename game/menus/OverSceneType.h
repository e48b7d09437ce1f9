#pragma once

// The kinds of the level-end and pause panel; the values are the ints passed to gameOver.
enum class OverSceneType : int {
    Complete = 1,
    Failed = 2,
    Pause = 3,
};
