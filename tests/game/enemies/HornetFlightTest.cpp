#include "game/enemies/HornetFlight.h"

#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

using engine::Vec2;

namespace {

constexpr float kStep = 1.0f / 60;

// Worked out at once, the flight must be where moving the hornet by timed legs puts it, to
// the bit, at every step of several rounds: traces and replays were made with the legs.
TEST(HornetFlight, IsWhereTimedLegsPutTheHornetAtEveryStep) {
    engine::ActionManager& actions = *engine::Director::instance().actionManager();
    // Map cells are 64 wide; the last start lies far along a level laid end to end 100 times.
    for (const Vec2 start : {Vec2(768, 128), Vec2(0, 64), Vec2(1280, 704), Vec2(2271936, 320)}) {
        for (const float distance : {500.0f, 0.0f}) {
            engine::RefPtr<engine::Node> legs(engine::Node::create());
            legs->onEnter();
            legs->setPosition(start);
            bool flipped = false;
            actions.addAction(engine::RepeatForever::create(engine::Sequence::create(
                                  engine::MoveBy::create(2, Vec2(-distance, 0)),
                                  engine::CallFunc::create([&] { flipped = true; }),
                                  engine::MoveBy::create(2, Vec2(distance, 0)),
                                  engine::CallFunc::create([&] { flipped = false; }))),
                              legs.get(), false);
            const HornetFlight flight(start, distance, kStep);
            for (std::uint64_t step = 0; step <= 3 * 240 + 7; ++step) {
                const HornetFlight::Pose pose = flight.at(step);
                ASSERT_EQ(pose.position, legs->position()) << start.x << " step " << step;
                ASSERT_EQ(pose.flipped, flipped) << start.x << " step " << step;
                actions.update(kStep);
            }
            legs->stopAllActions();
        }
    }
    engine::Director::instance().reset();
    engine::AutoreleasePool::instance().drain();
}

} // namespace
