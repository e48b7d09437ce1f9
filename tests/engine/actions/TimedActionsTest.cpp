/*
 * Runs single timed actions on fresh nodes and checks the node's state part of the way through and
 * on the last frame. Values along the way are mostly compared with a small tolerance or as rounded
 * bytes, while end positions and scales must usually match exactly. An action also has to leave
 * the node's running list on the frame that completes it, which several tests check through the
 * count of running actions. Frame numbers are seconds times sixty.
 */
#include "ActionFixture.h"

#include "engine/actions/Blink.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ScaleTo.h"

using namespace engine;

using TimedActions = ActionFixture;

TEST_F(TimedActions, ADurationEndsOnTheFrameItSpansAtSixtyPerSecond) {
    struct Case {
        float seconds;
        int lastFrame;
    };
    // Whole frames end exactly on time; 0.72 s (43.2 frames) needs a 44th frame.
    const Case cases[] = {{0.3f, 18},  {0.4f, 24},  {0.5f, 30}, {0.6f, 36}, {1.5f, 90},
                          {2.0f, 120}, {3.0f, 180}, {0.0f, 1},  {0.72f, 44}};
    for (const Case& c : cases) {
        auto n = node();
        n->runAction(DelayTime::create(c.seconds));
        // The count includes the frame in which the action ends, so a zero duration gives 1 and
        // not 0.
        EXPECT_EQ(framesUntilIdle(*n), c.lastFrame) << c.seconds << " s";
    }
}

TEST_F(TimedActions, MoveByGoesAlongALineAndEndsExactly) {
    auto n = node();
    n->setPosition(10.3f, 20.7f);
    n->runAction(MoveBy::create(0.5f, Vec2(100, -50)));
    frames(15);
    EXPECT_NEAR(n->position().x, 60.3f, 1e-3);
    EXPECT_NEAR(n->position().y, -4.3f, 1e-3);
    // Brings the total to 29 of 30 frames, where the action must still be running.
    frames(14);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    frame();
    // Compared exactly: the last frame must land on start plus offset, with no rounding left over
    // from the 30 steps.
    EXPECT_EQ(n->position(), Vec2(10.3f + 100, 20.7f - 50));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// MoveBy has to add its progress to wherever the node is now. Writing start plus progress would
// put y back to 0 and lose the 7.
TEST_F(TimedActions, MoveByKeepsMovesMadeByOthersMeanwhile) {
    auto n = node();
    n->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    frames(30);
    n->setPosition(n->position() + Vec2(0, 7)); // the game nudges the node mid-move
    frames(30);
    EXPECT_NEAR(n->position().x, 60, 1e-4);
    EXPECT_NEAR(n->position().y, 7, 1e-4);
}

TEST_F(TimedActions, JumpByArcsOverTheLine) {
    struct Case {
        const char* what;
        float seconds;
        Vec2 offset;
        float height;
        int jumps;
        int frame;
        Vec2 expected;
    };
    // The arc is height * 4 * f * (1 - f), where f is the part of the current hop that has passed,
    // and it is added to the straight line towards the offset. Frame 6 of 30 gives f = 0.2 and 50
    // * 0.64 = 32. Two hops in 60 frames take 30 each, so frame 15 is the first peak and frame 30
    // is back on the line.
    const Case cases[] = {
        {"stomp bounce peak", 0.5f, {0, 0}, 50, 1, 15, {0, 50}},
        {"stomp bounce quarter", 0.5f, {0, 0}, 50, 1, 6, {0, 50 * 4 * 0.2f * 0.8f}},
        {"debris mid-flight", 0.5f, {-128, 64}, 10, 1, 15, {-64, 32 + 10}},
        {"two hops, first peak", 1.0f, {100, 0}, 20, 2, 15, {25, 20}},
        {"two hops, touching down between", 1.0f, {100, 0}, 20, 2, 30, {50, 0}},
        {"two hops, second peak", 1.0f, {100, 0}, 20, 2, 45, {75, 20}},
    };
    for (const Case& c : cases) {
        auto n = node();
        n->runAction(JumpBy::create(c.seconds, c.offset, c.height, c.jumps));
        frames(c.frame);
        EXPECT_NEAR(n->position().x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(n->position().y, c.expected.y, 1e-3) << c.what;
    }
}

TEST_F(TimedActions, JumpWithoutDisplacementEndsWhereItStarted) {
    auto n = node();
    n->setPosition(333.3f, 127.9f);
    n->runAction(JumpBy::create(0.5f, Vec2(0, 0), 50, 1));
    float highest = 0;
    int peakFrame = 0;
    for (int i = 1; i <= 30; ++i) {
        frame();
        // The strict comparison keeps the first frame that reaches the greatest height.
        if (n->position().y > highest) {
            highest = n->position().y;
            peakFrame = i;
        }
    }
    EXPECT_EQ(peakFrame, 15);
    EXPECT_NEAR(highest, 127.9f + 50, 1e-3);
    EXPECT_EQ(n->position(), Vec2(333.3f, 127.9f));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(TimedActions, ScaleToGoesFromTheCurrentScale) {
    auto n = node();
    n->runAction(ScaleTo::create(1.0f, 1.2f));
    frames(30);
    EXPECT_NEAR(n->scaleX(), 1.1f, 1e-5);
    frames(30);
    EXPECT_EQ(n->scaleX(), 1.2f);
    EXPECT_EQ(n->scaleY(), 1.2f);
    // This one starts from 1.2 on both axes, where the first action ended, and takes separate
    // targets for x and y.
    n->runAction(ScaleTo::create(1.0f, 1.0f, 0.5f));
    frames(60);
    EXPECT_EQ(n->scaleX(), 1.0f);
    EXPECT_EQ(n->scaleY(), 0.5f);
}

TEST_F(TimedActions, FadesGoFromTheCurrentOpacity) {
    struct Case {
        const char* what;
        unsigned char from;
        FiniteTimeAction* action;
        int frame;
        unsigned char then;
        int total;
        unsigned char end;
    };
    // Opacity is rounded to the nearest whole value: 255 * 0.75 = 191.25 gives 191 and 255 * 0.25
    // = 63.75 gives 64. From 128, the fade in spreads the remaining 127 over the full second, so a
    // quarter of it gives 159.75, stored as 160.
    const Case cases[] = {
        {"fade to 255 over 1.5 s", 0, FadeTo::create(1.5f, 255), 30, 85, 90, 255},
        {"fade to 100", 200, FadeTo::create(1.0f, 100), 30, 150, 60, 100},
        {"fade out over 1 s", 255, FadeOut::create(1.0f), 15, 191, 60, 0},
        {"fade in over 1 s", 0, FadeIn::create(1.0f), 15, 64, 60, 255},
        {"fade in from half", 128, FadeIn::create(1.0f), 15, 160, 60, 255},
    };
    for (const Case& c : cases) {
        auto n = node();
        n->setOpacity(c.from);
        n->runAction(c.action);
        frames(c.frame);
        EXPECT_EQ(n->opacity(), c.then) << c.what;
        frames(c.total - c.frame);
        EXPECT_EQ(n->opacity(), c.end) << c.what;
        EXPECT_EQ(n->numberOfRunningActions(), 0u) << c.what;
    }
}

TEST_F(TimedActions, BlinkTogglesTenTimesInThreeSecondsAndEndsVisible) {
    auto n = node();
    n->runAction(Blink::create(3.0f, 10));
    // Each blink is 18 frames: hidden for 9, shown for 9; the first starts with the node's
    // frame 0, so the first hidden spell is frames 1-8 and the next starts on frame 18.
    std::vector<int> hiddenFrames;
    for (int i = 1; i <= 180; ++i) {
        frame();
        if (!n->isVisible()) {
            hiddenFrames.push_back(i);
        }
    }
    // An ASSERT, since the indexing below needs these entries. The first spell gives eight frames
    // and the other nine give nine each, 89 in all; the last one runs from frame 162 to 170.
    ASSERT_EQ(hiddenFrames.size(), 8u + 9 * 9);
    EXPECT_EQ(hiddenFrames.front(), 1);
    EXPECT_EQ(hiddenFrames[7], 8);
    EXPECT_EQ(hiddenFrames[8], 18);
    EXPECT_EQ(hiddenFrames.back(), 170);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(TimedActions, BlinkGivesBackTheOriginalVisibilityWhenStopped) {
    for (bool original : {true, false}) {
        auto n = node();
        n->setVisible(original);
        Action* blink = n->runAction(Blink::create(3.0f, 10));
        frames(12); // mid-blink: toggled away from the original
        n->stopAction(blink);
        EXPECT_EQ(n->isVisible(), original);
        // Runs on the same node after the stop, this time to its natural end at frame 60, so both
        // ways of finishing must restore the visibility.
        n->runAction(Blink::create(1.0f, 3));
        frames(60);
        EXPECT_EQ(n->isVisible(), original);
    }
}

TEST_F(TimedActions, BounceOutCurve) {
    struct Case {
        float t;
        float value;
    };
    // Value 1 is the floor, touched at 1/2.75, 2/2.75, 2.5/2.75 and 1. The last two rebounds turn
    // at 0.9375 and 0.984375, which are 1/16 and 1/64 short of it.
    const Case cases[] = {
        {0, 0},         {0.25f, 0.47265625f},     {1 / 2.75f, 1},    {0.5f, 0.765625f},
        {2 / 2.75f, 1}, {2.25f / 2.75f, 0.9375f}, {2.5f / 2.75f, 1}, {2.625f / 2.75f, 0.984375f},
        {1, 1}};
    for (const Case& c : cases) {
        EXPECT_NEAR(EaseBounceOut::bounce(c.t), c.value, 1e-5) << c.t;
    }
}

TEST_F(TimedActions, BounceOutDropsTheTitleIntoPlace) {
    auto title = node();
    title->setPosition(480, 600);
    title->runAction(EaseBounceOut::create(MoveBy::create(1.5f, Vec2(0, -200))));
    frames(45); // t = 0.5: bounced back up a quarter of the way
    // The eased progress already reached 1 near frame 33 and has since fallen, so the wrapped move
    // must also run backwards. The title is at 446.875, above its resting place at 400.
    EXPECT_NEAR(title->position().y, 600 - 200 * 0.765625f, 1e-2);
    frames(45);
    EXPECT_EQ(title->position(), Vec2(480, 400));
    EXPECT_EQ(title->numberOfRunningActions(), 0u);
}
