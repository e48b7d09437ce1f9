#include "engine/core/FrameLoop.h"

#include "tests/engine/core/CoreFixture.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using engine::FrameLoop;

constexpr std::int64_t kTicks = 1000000000; // a nanosecond clock

class FrameLoopTest : public coretest::CoreTest {
protected:
    // Reads the clock once per display frame at `hz` for `seconds`: the steps due in all,
    // and the most in any one frame.
    std::pair<int, int> display(FrameLoop& loop, int hz, int seconds) {
        int total = 0;
        int most = 0;
        for (int frame = 0; frame < hz * seconds; ++frame) {
            now_ += kTicks / hz;
            const int steps = loop.stepsDue(now_);
            total += steps;
            most = std::max(most, steps);
        }
        return {total, most};
    }

    // A started loop, 1 tick ahead against the truncated frame lengths.
    FrameLoop started() {
        FrameLoop loop(kTicks, 4);
        loop.stepsDue(now_ - 1);
        return loop;
    }

    std::int64_t now_ = 7 * kTicks;
};

TEST_F(FrameLoopTest, TheStepRateWhateverTheDisplayRate) {
    // The Director's animation interval sets the step: 1/60 s unless the app says otherwise.
    const struct {
        double interval;
        int hz;
        int most;
        int perSecond;
    } cases[] = {{1.0 / 60, 144, 1, 60}, {1.0 / 60, 120, 1, 60}, {1.0 / 60, 75, 1, 60},
                 {1.0 / 60, 60, 1, 60},  {1.0 / 60, 30, 2, 60},  {1.0 / 60, 20, 3, 60},
                 {1.0 / 30, 60, 1, 30},  {1.0 / 30, 20, 2, 30}};
    for (const auto& c : cases) {
        director().setAnimationInterval(c.interval);
        FrameLoop loop = started();
        const auto [total, most] = display(loop, c.hz, 10);
        EXPECT_NEAR(total, 10 * c.perSecond, 1) << c.hz << " Hz, " << c.perSecond << " steps";
        EXPECT_LE(most, c.most) << c.hz << " Hz, " << c.perSecond << " steps";
    }
}

TEST_F(FrameLoopTest, SixtyHertzGivesOneStepEveryFrame) {
    FrameLoop loop = started();
    // Frame lengths that are not whole multiples of the step must not drift into 0/2 pairs.
    for (int frame = 0; frame < 6000; ++frame) {
        now_ += 16666667;
        ASSERT_EQ(loop.stepsDue(now_), 1) << frame;
    }
}

TEST_F(FrameLoopTest, TheFirstReadingStartsTheClockWithOneStep) {
    FrameLoop loop(kTicks, 4);
    EXPECT_EQ(loop.stepsDue(now_), 1); // the first picture comes at once
    EXPECT_EQ(loop.stepsDue(now_ + kTicks / 120), 0);
    EXPECT_EQ(loop.stepsDue(now_ + kTicks / 60 + 1), 1);
    loop.reset(); // after a pause: the time away is no backlog
    EXPECT_EQ(loop.stepsDue(now_ + 10 * kTicks), 1);
    EXPECT_EQ(loop.ticksUntilNextStep(), (kTicks + 59) / 60);
}

TEST_F(FrameLoopTest, AStallRunsTheCapAndDropsTheRest) {
    FrameLoop loop = started();
    EXPECT_EQ(loop.stepsDue(now_ + 3 * kTicks), 4);
    EXPECT_EQ(loop.droppedSteps(), 3 * 60 - 4); // the cap's share and the stall's beyond 1 s
    EXPECT_EQ(loop.stepsDue(now_ + 3 * kTicks + kTicks / 60 + 1), 1); // no backlog left
    EXPECT_EQ(loop.droppedSteps(), 0);
}

TEST_F(FrameLoopTest, AClockThatGoesBackIsNoTime) {
    FrameLoop loop = started();
    EXPECT_EQ(loop.stepsDue(now_ - kTicks), 0);
    EXPECT_EQ(loop.stepsDue(now_ - kTicks + kTicks / 60 + 1), 1);
}

TEST_F(FrameLoopTest, WaitsUntilTheNextStep) {
    FrameLoop loop = started();
    EXPECT_EQ(loop.stepsDue(now_ + kTicks / 120), 0);
    const std::int64_t wait = loop.ticksUntilNextStep();
    EXPECT_NEAR(double(wait), kTicks / 120.0, 2);
    EXPECT_EQ(loop.stepsDue(now_ + kTicks / 120 + wait), 1);
}

TEST_F(FrameLoopTest, ABatchDrawsOnlyItsLastStepAndStopsAtTheEnd) {
    coretest::NullRenderer renderer;
    director().setRenderer(&renderer);
    director().setRenderEveryFrame(false);
    runScene();
    const std::uint64_t before = director().frameCount();
    int after = 0;
    std::vector<std::uint64_t> stepsBefore; // steps already run when each one is about to run
    EXPECT_EQ(
        FrameLoop::run(
            3, [&] { ++after; }, [&] { stepsBefore.push_back(director().frameCount() - before); }),
        3);
    EXPECT_EQ(director().frameCount() - before, 3u);
    EXPECT_EQ(after, 3);
    EXPECT_EQ(stepsBefore, (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_EQ(renderer.frames, 1);

    EXPECT_EQ(FrameLoop::run(4,
                             [&] {
                                 if (++after == 5) {
                                     director().end();
                                 }
                             }),
              2);
    EXPECT_EQ(director().frameCount() - before, 5u);
    EXPECT_EQ(renderer.frames, 1); // the batch's last step never came
    director().setRenderer(nullptr);
}

TEST_F(FrameLoopTest, EachStepPassesTheInterval) {
    director().setAnimationInterval(1.0 / 30);
    EXPECT_FLOAT_EQ(FrameLoop::stepSeconds(), 1.0f / 30);
    director().setAnimationInterval(1.0 / 60);
    EXPECT_EQ(FrameLoop::stepSeconds(), 1.0f / 60); // headless traces rely on this exact dt
}

} // namespace
