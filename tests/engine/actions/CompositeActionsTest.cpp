/*
 * Runs sequences, spawns and endless repeats on a node while the fixture steps frames, then
 * compares positions, opacities and callback effects at chosen frame counts. The expected numbers
 * rest on sixty frames a second, so a half-second move spans 30 frames. Callbacks write to locals
 * captured by reference, so the frames must run while those locals are in scope.
 */
#include "ActionFixture.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

using namespace engine;

using CompositeActions = ActionFixture;

TEST_F(CompositeActions, CallbackAfterADelayFiresOnTheDelaysLastFrame) {
    struct Case {
        float delay;
        int frame;
    };
    const Case cases[] = {{0.3f, 18}, {0.5f, 30}, {3.0f, 180}, {0.0f, 1}};
    for (const Case& c : cases) {
        auto n = node();
        // The callback reads this counter, so it restarts for each case. While a frame runs it
        // holds the number of finished frames, hence the + 1: firing in frame 18 sees 17.
        frame_ = 0;
        int firedOn = -1;
        n->runAction(Sequence::create(DelayTime::create(c.delay),
                                      CallFunc::create([&] { firedOn = frame_ + 1; })));
        // Five extra frames let a late or second firing change firedOn.
        frames(c.frame + 5);
        EXPECT_EQ(firedOn, c.frame) << c.delay << " s";
    }
}

TEST_F(CompositeActions, SequenceHandsOverWithinTheFrame) {
    // The death fall: up 150 in 0.5 s, then down 700 in 2 s.
    auto hero = node();
    hero->setPosition(100, 200);
    hero->runAction(
        Sequence::create(MoveBy::create(0.5f, Vec2(0, 150)), MoveBy::create(2.0f, Vec2(0, -700))));
    frames(30);
    EXPECT_EQ(hero->position(), Vec2(100, 350));
    // Halfway through the fall. A hand-over that lost one frame would leave 59 of 120 frames done
    // and y near 5.8 instead of 0.
    frames(60);
    EXPECT_NEAR(hero->position().y, 350 - 350, 1e-3);
    frames(60);
    EXPECT_EQ(hero->position(), Vec2(100, -350));
    EXPECT_EQ(hero->numberOfRunningActions(), 0u);
}

TEST_F(CompositeActions, InstantStepsAtTheSameTimeRunInOrder) {
    auto n = node();
    std::string calls;
    n->runAction(Sequence::create(CallFunc::create([&] { calls += "a"; }),
                                  CallFunc::create([&] { calls += "b"; }), DelayTime::create(0.1f),
                                  CallFunc::create([&] { calls += "c"; })));
    frame();
    EXPECT_EQ(calls, "ab");
    frames(6);
    EXPECT_EQ(calls, "abc");
    frames(10);
    EXPECT_EQ(calls, "abc");
}

TEST_F(CompositeActions, SpawnRunsTogetherAndLastsAsLongAsTheLongest) {
    // The "+100" text: drift for 2 s while fading for 3 s, then go.
    auto root = node();
    auto text = node();
    root->addChild(text.get());
    text->setPosition(50, 60);
    text->runAction(
        Sequence::create(Spawn::create(MoveBy::create(2.0f, Vec2(-10, 500)), FadeOut::create(3.0f)),
                         CallFunc::create([t = text.get()] { t->removeFromParent(); })));
    // After 60 frames the move is half done, 60 + 250 = 310, and the fade a third done, 255 * 2 /
    // 3 = 170.
    frames(60);
    EXPECT_NEAR(text->position().x, 45, 1e-3);
    EXPECT_NEAR(text->position().y, 310, 1e-3);
    EXPECT_EQ(text->opacity(), 170);
    frames(60);
    EXPECT_EQ(text->position(), Vec2(40, 560));
    EXPECT_EQ(text->opacity(), 85);
    // Frame 179 of 180: the move ended at 120, yet the callback still waits for the longer fade.
    frames(59);
    EXPECT_EQ(text->parent(), root.get());
    frame();
    EXPECT_EQ(text->opacity(), 0);
    EXPECT_EQ(text->parent(), nullptr);
}

TEST_F(CompositeActions, RepeatForeverRestartsWithoutLosingTime) {
    // The hornet's patrol: out 500 in 2 s, turn, back in 2 s, turn.
    auto hornet = node();
    hornet->setPosition(1000, 300);
    int turns = 0;
    hornet->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(2.0f, Vec2(-500, 0)), CallFunc::create([&] { ++turns; }),
                         MoveBy::create(2.0f, Vec2(500, 0)), CallFunc::create([&] { ++turns; }))));
    frames(120);
    EXPECT_EQ(turns, 1);
    EXPECT_NEAR(hornet->position().x, 500, 1e-3);
    frames(120);
    EXPECT_EQ(turns, 2);
    EXPECT_NEAR(hornet->position().x, 1000, 1e-3);
    // Three more rounds of 240 frames add six turns, and the last 60 frames cover half the way
    // out, 250. A frame lost at each restart would show here, as one frame is worth about 4.2
    // units.
    frames(3 * 240 + 60);
    EXPECT_EQ(turns, 8);
    EXPECT_NEAR(hornet->position().x, 1000 - 250, 1e-2);
    EXPECT_EQ(hornet->numberOfRunningActions(), 1u);
}

TEST_F(CompositeActions, NullStepsAreLeftOutWithALogLine) {
    auto n = node();
    bool called = false;
    n->runAction(Sequence::create(DelayTime::create(0.1f), nullptr,
                                  CallFunc::create([&] { called = true; })));
    frames(6);
    EXPECT_TRUE(called);
    EXPECT_EQ(Spawn::create(nullptr, DelayTime::create(1))->duration(), 1.0f);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    // One line for each null: in the sequence, in the spawn and in the repeat.
    EXPECT_EQ(logs_.size(), 3u);
}
