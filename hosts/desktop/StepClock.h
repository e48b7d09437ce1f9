#pragma once

#include <cstdint>

namespace desktop {

// Where the window's loop reads the time and waits for the next step: the system's counter
// in play (SdlStepClock); in a test, a clock of the test's own, so that no load on the
// machine can move an input to another step.
class StepClock {
public:
    virtual ~StepClock() = default;
    virtual std::int64_t ticksPerSecond() const = 0;
    virtual std::int64_t now() = 0;
    // Lets `ticks` pass, or less when input arrives first (it stays queued for the loop).
    virtual void wait(std::int64_t ticks) = 0;
};

} // namespace desktop
