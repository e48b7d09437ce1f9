/*
 * Passes each event of a run to the added hooks in turn and returns when the last has handled it.
 * The list holds plain pointers it does not delete, so each must be non-null and outlive the last
 * call.
 */
#include "hosts/desktop/FrameHooks.h"

namespace desktop {

void FrameHooks::beforeLaunch() {
    for (FrameHook* hook : hooks_) {
        hook->beforeLaunch();
    }
}

void FrameHooks::afterLaunch() {
    for (FrameHook* hook : hooks_) {
        hook->afterLaunch();
    }
}

void FrameHooks::beforeFrame(std::uint64_t frame) {
    for (FrameHook* hook : hooks_) {
        hook->beforeFrame(frame);
    }
}

void FrameHooks::afterFrame(std::uint64_t frame) {
    for (FrameHook* hook : hooks_) {
        hook->afterFrame(frame);
    }
}

void FrameHooks::appMoved(bool toBackground) {
    for (FrameHook* hook : hooks_) {
        hook->appMoved(toBackground);
    }
}

void FrameHooks::frameResized(int width, int height) {
    for (FrameHook* hook : hooks_) {
        hook->frameResized(width, height);
    }
}

} // namespace desktop
