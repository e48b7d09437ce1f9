#pragma once

#include <cstdint>

namespace android_host {

// Turns the surface's frame times (nanoseconds of a monotonic clock) into whole game steps of
// 1/60 s, whatever the display's refresh rate. Time is kept in integer nanoseconds times the
// step rate, so no rounding drift builds up. After a stall at most `maxStepsPerFrame` steps
// run and the rest of the backlog is dropped: the game slows down instead of racing.
class FrameStepper {
public:
    static constexpr int kStepsPerSecond = 60;
    static constexpr std::int64_t kNanosPerSecond = 1000000000;

    explicit FrameStepper(int maxStepsPerFrame) : maxSteps_(maxStepsPerFrame) {}

    // Steps due at `nowNanos`. The first call after construction or reset() only sets the
    // starting time and returns 0.
    int advance(std::int64_t nowNanos);
    // Nanoseconds from the last advance() until the next step is due.
    std::int64_t nanosUntilNextStep() const;
    // Forgets the start time and the time gathered (after a pause: no burst of steps).
    void reset() {
        started_ = false;
        accumulated_ = 0;
    }

private:
    int maxSteps_;
    bool started_ = false;
    std::int64_t last_ = 0;
    // Elapsed nanoseconds times kStepsPerSecond: one step is due per second of it.
    std::int64_t accumulated_ = 0;
};

} // namespace android_host
