#pragma once

#include "hosts/desktop/StepClock.h"

namespace desktop {

// SDL's performance counter; waiting wakes up early for input.
class SdlStepClock : public StepClock {
public:
    std::int64_t ticksPerSecond() const override;
    std::int64_t now() override;
    void wait(std::int64_t ticks) override;
};

} // namespace desktop
