#include "hosts/desktop/FixedStepClock.h"

namespace desktop {

int FixedStepClock::advance(std::uint64_t elapsedTicks) {
    // Longer gaps than a second only add dropped steps; capping them keeps the sum in range.
    if (elapsedTicks > ticksPerSecond_) {
        elapsedTicks = ticksPerSecond_;
    }
    accumulated_ += elapsedTicks * kStepsPerSecond;
    const std::uint64_t due = accumulated_ / ticksPerSecond_;
    accumulated_ %= ticksPerSecond_;
    return due > static_cast<std::uint64_t>(maxSteps_) ? maxSteps_ : static_cast<int>(due);
}

std::uint64_t FixedStepClock::ticksUntilNextStep() const {
    const std::uint64_t missing = ticksPerSecond_ - accumulated_;
    return (missing + kStepsPerSecond - 1) / kStepsPerSecond;
}

} // namespace desktop
