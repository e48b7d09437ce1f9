#include "hosts/android/FrameStepper.h"

namespace android_host {

int FrameStepper::advance(std::int64_t nowNanos) {
    if (!started_) {
        started_ = true;
        last_ = nowNanos;
        return 0;
    }
    std::int64_t elapsed = nowNanos - last_;
    last_ = nowNanos;
    // A clock that went back counts as no time; gaps over a second only add dropped steps,
    // and capping them keeps the sum in range.
    if (elapsed < 0) {
        elapsed = 0;
    } else if (elapsed > kNanosPerSecond) {
        elapsed = kNanosPerSecond;
    }
    accumulated_ += elapsed * kStepsPerSecond;
    const std::int64_t due = accumulated_ / kNanosPerSecond;
    accumulated_ %= kNanosPerSecond;
    return due > maxSteps_ ? maxSteps_ : static_cast<int>(due);
}

std::int64_t FrameStepper::nanosUntilNextStep() const {
    const std::int64_t missing = kNanosPerSecond - accumulated_;
    return (missing + kStepsPerSecond - 1) / kStepsPerSecond;
}

} // namespace android_host
