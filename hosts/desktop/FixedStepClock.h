#pragma once

#include <cstdint>

namespace desktop {

// Turns wall-clock time into whole game steps of 1/60 s: a fast monitor gets some frames
// with no step, a slow one several steps per frame. Time is counted in integer clock ticks,
// so no rounding drift builds up. After a long stall at most `maxStepsPerFrame` steps run
// and the rest of the backlog is dropped, so the game slows down instead of freezing.
class FixedStepClock {
public:
    static constexpr int kStepsPerSecond = 60;

    FixedStepClock(std::uint64_t ticksPerSecond, int maxStepsPerFrame)
        : ticksPerSecond_(ticksPerSecond), maxSteps_(maxStepsPerFrame) {}

    // Adds the ticks since the last call; returns the steps due now.
    int advance(std::uint64_t elapsedTicks);
    // Ticks until the next step is due.
    std::uint64_t ticksUntilNextStep() const;
    // Forgets the time gathered so far (after a pause).
    void reset() { accumulated_ = 0; }

private:
    std::uint64_t ticksPerSecond_;
    int maxSteps_;
    // Elapsed ticks times kStepsPerSecond: one step is due per ticksPerSecond_ of it.
    std::uint64_t accumulated_ = 0;
};

} // namespace desktop
