#include "hosts/desktop/SdlStepClock.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace {

// With no input queued, a wait lasts at least as long as asked, however its sleep is split
// between the queue's millisecond timeout and the precise sleep after it.
TEST(SdlStepClockTest, AWaitWithoutInputLastsUntilTheStepIsDue) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    desktop::SdlStepClock clock;
    const std::int64_t perMs = clock.ticksPerSecond() / 1000;
    for (const std::int64_t ticks : {perMs / 2, perMs * 3 / 2, perMs * 5, perMs * 17}) {
        const std::int64_t until = clock.now() + ticks;
        clock.wait(ticks);
        EXPECT_GE(clock.now(), until) << ticks << " ticks";
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

} // namespace
