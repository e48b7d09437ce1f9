#pragma once

#include <cstdint>

namespace desktop {

// Work a run does around each frame (scripted input before the step, a trace line after
// it), in the window as headless. Frame 0 is the first step after the launch.
class FrameHook {
public:
    virtual ~FrameHook() = default;
    // Right before the app's launch hook runs (the audio backend is installed by then).
    virtual void beforeLaunch() {}
    // Right after the launch hook, before any input of the player is delivered.
    virtual void afterLaunch() {}
    virtual void beforeFrame(std::uint64_t frame) { (void)frame; }
    virtual void afterFrame(std::uint64_t frame) { (void)frame; }
    // The host has just sent the app to the background (or brought it back), between frames.
    virtual void appMoved(bool toBackground) { (void)toBackground; }
    // The window's output has this size in pixels: once as it opens, then after each resize.
    virtual void frameResized(int width, int height) {
        (void)width;
        (void)height;
    }
};

} // namespace desktop
