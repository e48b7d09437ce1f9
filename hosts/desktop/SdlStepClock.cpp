#include "hosts/desktop/SdlStepClock.h"

#include <SDL.h>

#include <algorithm>

namespace desktop {

std::int64_t SdlStepClock::ticksPerSecond() const {
    return static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
}

std::int64_t SdlStepClock::now() {
    return static_cast<std::int64_t>(SDL_GetPerformanceCounter());
}

void SdlStepClock::wait(std::int64_t ticks) {
    const std::int64_t until = now() + ticks;
    const std::int64_t ms = ticks * 1000 / ticksPerSecond();
    // Waiting on the queue wakes up early for input; the event stays queued for the loop.
    // The system wakes a sleeper up to a millisecond or so late, so the last millisecond
    // before a step is waited out here, and steps start on time.
    if (ms > 1) {
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<std::int64_t>(ms - 1, 100)))) {
            return; // input first
        }
    }
    while (now() < until) {
        SDL_Delay(0);
    }
}

} // namespace desktop
