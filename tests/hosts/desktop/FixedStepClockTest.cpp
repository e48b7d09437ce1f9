#include "hosts/desktop/FixedStepClock.h"

#include <gtest/gtest.h>

using desktop::FixedStepClock;

namespace {

constexpr std::uint64_t kTicks = 1000000000; // a nanosecond clock

// Steps over one second of display frames at `hz`, and the most in any one frame.
std::pair<int, int> oneSecond(FixedStepClock& clock, int hz) {
    int total = 0;
    int most = 0;
    for (int frame = 0; frame < hz; ++frame) {
        const int steps = clock.advance(kTicks / hz);
        total += steps;
        most = std::max(most, steps);
    }
    return {total, most};
}

TEST(FixedStepClockTest, SixtyStepsASecondWhateverTheDisplayRate) {
    const std::pair<int, int> cases[] = {{144, 1}, {120, 1}, {75, 1}, {60, 1}, {30, 2}, {20, 3}};
    for (const auto& [hz, most] : cases) {
        FixedStepClock clock(kTicks, 4);
        clock.advance(1); // a tick of slack against the truncated frame lengths
        int total = 0;
        for (int second = 0; second < 10; ++second) {
            const auto [steps, peak] = oneSecond(clock, hz);
            total += steps;
            EXPECT_LE(peak, most) << hz << " Hz";
        }
        EXPECT_NEAR(total, 600, 1) << hz << " Hz";
    }
}

TEST(FixedStepClockTest, SixtyHertzGivesOneStepEveryFrame) {
    FixedStepClock clock(kTicks, 4);
    // Frame lengths that are not whole multiples of the step must not drift into 0/2 pairs.
    for (int frame = 0; frame < 6000; ++frame) {
        ASSERT_EQ(clock.advance(16666667), 1) << frame;
    }
}

TEST(FixedStepClockTest, AStallRunsTheCapAndDropsTheRest) {
    FixedStepClock clock(kTicks, 4);
    EXPECT_EQ(clock.advance(3 * kTicks), 4);
    EXPECT_EQ(clock.advance(kTicks / 60 + 1), 1); // no backlog left to catch up
}

TEST(FixedStepClockTest, WaitsUntilTheNextStepAndForgetsOnReset) {
    FixedStepClock clock(kTicks, 4);
    EXPECT_EQ(clock.advance(kTicks / 120), 0);
    const std::uint64_t wait = clock.ticksUntilNextStep();
    EXPECT_NEAR(double(wait), kTicks / 120.0, 2);
    EXPECT_EQ(clock.advance(wait), 1);
    clock.advance(kTicks / 100);
    clock.reset();
    EXPECT_EQ(clock.ticksUntilNextStep(), (kTicks + 59) / 60);
}

} // namespace
