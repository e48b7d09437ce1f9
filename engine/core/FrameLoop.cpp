/*
 * Turns clock readings into a number of fixed steps and runs them through the Director. stepsDue()
 * adds elapsed time to a running remainder, takes out the whole steps and leaves the rest for the
 * next reading. The step rate is read from the Director each time it is needed.
 */
#include "engine/core/FrameLoop.h"

#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

int FrameLoop::stepsDue(std::int64_t now) {
    dropped_ = 0;
    if (!started_) {
        // The first step is due at once: waiting a step's length would only hold back the
        // first picture (and the first after a pause).
        started_ = true;
        last_ = now;
        return 1;
    }
    // Gaps over a second only add dropped steps; capping them keeps the sum in range.
    const std::int64_t gap = std::max<std::int64_t>(now - last_, 0);
    const std::int64_t elapsed = std::min(gap, ticksPerSecond_);
    last_ = now;
    const std::int64_t rate = stepsPerSecond();
    // With 1000 ticks a second and 60 steps a second, 17 ticks add 1020: one step is due and 20
    // carries over.
    accumulated_ += elapsed * rate;
    const std::int64_t due = accumulated_ / ticksPerSecond_;
    accumulated_ %= ticksPerSecond_;
    // Whole seconds and the remainder are converted separately to keep the products small. At that
    // rate a gap of 2500 ticks leaves 1500 past the cap, which is 60 + 30 lost steps.
    const std::int64_t lost = (gap - elapsed) / ticksPerSecond_ * rate +
                              (gap - elapsed) % ticksPerSecond_ * rate / ticksPerSecond_;
    dropped_ = static_cast<int>(std::min<std::int64_t>(
        std::max<std::int64_t>(due - maxSteps_, 0) + lost, std::numeric_limits<int>::max()));
    return static_cast<int>(std::min<std::int64_t>(due, maxSteps_));
}

std::int64_t FrameLoop::ticksUntilNextStep() const {
    const std::int64_t rate = stepsPerSecond();
    const std::int64_t missing = ticksPerSecond_ - accumulated_;
    // Rounded up, so that the step really is due after the wait: with 20 gathered, 980 is missing
    // and 17 ticks are needed, as 16 give only 960.
    return (missing + rate - 1) / rate;
}

int FrameLoop::run(int count, const std::function<void()>& afterStep,
                   const std::function<void()>& beforeStep) {
    Director& director = Director::instance();
    int done = 0;
    for (; done < count && !director.hasEnded(); ++done) {
        if (beforeStep) {
            beforeStep();
        }
        // If the app ends before the last of `count` steps, none of the steps run was asked to
        // draw.
        step(done + 1 == count);
        if (afterStep) {
            afterStep();
        }
    }
    return done;
}

void FrameLoop::step(bool draw) {
    Director& director = Director::instance();
    if (draw) {
        director.setNextFrameRendered();
    }
    director.mainLoop(stepSeconds());
}

float FrameLoop::stepSeconds() {
    return static_cast<float>(Director::instance().animationInterval());
}

std::int64_t FrameLoop::stepsPerSecond() {
    const double interval = Director::instance().animationInterval();
    return interval > 0 ? std::max<std::int64_t>(1, std::llround(1 / interval)) : 1;
}

} // namespace engine
