#pragma once

#include "game/app/AnimationType.h"

// How the catalogue builds one animation: frames named by `pattern` numbered from 1, each
// shown for `delay` seconds.
struct AnimationFrames {
    AnimationType type;
    const char* pattern;
    int frames;
    float delay;
};
