#include "hosts/desktop/SdlStepClock.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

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
    // Its timeout is whole milliseconds and may run a millisecond or so late, so the last
    // millisecond before a step is slept precisely instead: steps start on time without
    // spinning.
    if (ms > 1) {
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<std::int64_t>(ms - 1, 100)))) {
            return; // input first
        }
    }
    for (std::int64_t left = until - now(); left > 0; left = until - now()) {
        std::this_thread::sleep_for(
            std::chrono::duration<double>(static_cast<double>(left) / ticksPerSecond()));
    }
}

} // namespace desktop
