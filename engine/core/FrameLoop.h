#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// The game's fixed step, one for every host and tool. A host with a clock reads it once per
// displayed frame and runs the steps due, drawing only the last: a fast display gets frames
// with no step, a slow one several steps per frame, and game time never depends on the
// display. The step is the Director's animation interval, which the app sets.
//
// Time is kept in integer clock ticks times the step rate, so no rounding drift builds up.
// After a stall at most `maxStepsPerFrame` steps run and the rest of the backlog is dropped:
// the game slows down instead of racing to catch up.
class FrameLoop {
public:
    FrameLoop(std::int64_t ticksPerSecond, int maxStepsPerFrame)
        : ticksPerSecond_(ticksPerSecond), maxSteps_(maxStepsPerFrame) {}

    // Steps due at the clock reading `now`. The first reading after construction or reset()
    // starts the clock with one step due; a clock that went back counts as no time.
    int stepsDue(std::int64_t now);
    // Steps the last reading found due but dropped: beyond the cap, or lost in a stall of
    // more than a second.
    int droppedSteps() const { return dropped_; }
    // Ticks from the last reading until the next step is due.
    std::int64_t ticksUntilNextStep() const;
    // Forgets the clock and the time gathered (after a pause: no burst of steps on return).
    void reset() {
        started_ = false;
        accumulated_ = 0;
    }

    // Runs up to `count` steps, drawing only the last, with `beforeStep` before and `afterStep`
    // after each; stops early once the app has ended. Returns the steps run.
    static int run(int count, const std::function<void()>& afterStep = nullptr,
                   const std::function<void()>& beforeStep = nullptr);
    // One step of the Director, drawn when `draw` (headless runs draw only what they keep).
    static void step(bool draw);
    // A step's length, the dt every step passes to the Director.
    static float stepSeconds();
    // Whole steps per second at the Director's animation interval (at least 1).
    static std::int64_t stepsPerSecond();

private:
    std::int64_t ticksPerSecond_;
    int maxSteps_;
    bool started_ = false;
    std::int64_t last_ = 0;
    // Elapsed ticks times the step rate: one step is due per ticksPerSecond_ of it.
    std::int64_t accumulated_ = 0;
    int dropped_ = 0;
};

} // namespace engine
