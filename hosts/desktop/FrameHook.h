#pragma once

#include <cstdint>

namespace desktop {

// Work a headless run does around each frame (scripted input before the step, a trace
// line after it). Frame 0 is the first.
class FrameHook {
public:
    virtual ~FrameHook() = default;
    // Right before the app's launch hook runs (the audio backend is installed by then).
    virtual void beforeLaunch() {}
    virtual void beforeFrame(std::uint64_t frame) { (void)frame; }
    virtual void afterFrame(std::uint64_t frame) { (void)frame; }
};

} // namespace desktop
