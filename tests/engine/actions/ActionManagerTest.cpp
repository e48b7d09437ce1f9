/*
 * Checks how actions are stepped, paused, stopped and released while nodes come and go, often with
 * the change made by a callback in the middle of a step. Time passes through the fixture's frame
 * calls of 1/60 s each, so durations turn into frame counts: 0.4 s is 24 frames and 1 s is 60. A
 * test gives nodes some actions, steps a number of frames, then looks at action counts, positions
 * and flags set by callbacks. Probe reports a node's destruction, and Hook lets a test act inside
 * an action's step and stop. The manager belongs to the shared Director, which the fixture resets
 * after each test.
 */
#include "ActionFixture.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Tells when it is destroyed.
class Probe : public Node {
public:
    // The call is qualified because plain create would find this static member instead of the
    // engine's template.
    static Probe* create(bool& destroyed) { return engine::create<Probe>(destroyed); }
    ~Probe() override { destroyed_ = true; }

private:
    // Only a reference to the flag is kept, so the flag must outlive the node; tests declare it
    // before the node.
    explicit Probe(bool& destroyed) : destroyed_(destroyed) {}
    // The constructor is private, so engine::create needs friendship to build the object.
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    bool& destroyed_;
};

// Runs its functions at each step and when stopped; never ends by itself.
class Hook : public Action {
public:
    static Hook* create(std::function<void()> onStep, std::function<void()> onStop) {
        return engine::create<Hook>(std::move(onStep), std::move(onStop));
    }
    void step(float) override { onStep_(); }
    // The hook runs before the base class's stop, so a callback can start more actions while this
    // one is still being stopped.
    void stop() override {
        onStop_();
        Action::stop();
    }
    // With no end of its own, a Hook leaves its node only when it is stopped, which keeps the
    // action counts below predictable.
    bool isDone() const override { return false; }

private:
    Hook(std::function<void()> onStep, std::function<void()> onStop)
        : onStep_(std::move(onStep)), onStop_(std::move(onStop)) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    std::function<void()> onStep_;
    std::function<void()> onStop_;
};

} // namespace

using ActionManagement = ActionFixture;

// Removal comes at frame 10, well before the delay would end at frame 24 and the move at frame 60.
// The 60 frames that follow pass both ends, so an action left behind would show as a call or a
// changed position.
TEST_F(ActionManagement, RemovingANodeStopsItsActionsAndItsPendingCallback) {
    auto root = node();
    auto star = node();
    root->addChild(star.get());
    bool called = false;
    star->runAction(
        Sequence::create(DelayTime::create(0.4f), CallFunc::create([&] { called = true; })));
    star->runAction(MoveBy::create(1.0f, Vec2(0, 40)));
    frames(10);
    star->removeFromParent();
    EXPECT_EQ(star->numberOfRunningActions(), 0u);
    // The star is held by a RefPtr, so it can still be queried after its parent has let it go.
    const Vec2 at = star->position();
    frames(60);
    EXPECT_FALSE(called);
    EXPECT_EQ(star->position(), at);
}

TEST_F(ActionManagement, RemovingWithoutCleanupKeepsTheActions) {
    auto root = node();
    auto n = node();
    root->addChild(n.get());
    bool called = false;
    n->runAction(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { called = true; })));
    // Passing false skips the cleanup that a plain removeFromParent does, so the sequence stays
    // with the node and can go on once the node is running again.
    n->removeFromParent(false);
    n->onEnter(); // re-added elsewhere by the caller
    // 0.1 s is 6 frames, exactly enough for the delay to end and the callback to run.
    frames(6);
    EXPECT_TRUE(called);
}

TEST_F(ActionManagement, ARemovedNodeIsFreedAfterTheFrameThatDroppedIt) {
    bool destroyed = false;
    auto root = node();
    // A raw pointer is used on purpose: a RefPtr here, or one captured by the callback, would keep
    // the coin alive and the test could not see it freed.
    Probe* coin = Probe::create(destroyed);
    coin->onEnter();
    root->addChild(coin);
    bool later = false;
    // The coin removes itself, and the step after it in the same instant must not run.
    coin->runAction(Sequence::create(DelayTime::create(0.4f),
                                     CallFunc::create([coin] { coin->removeFromParent(); }),
                                     CallFunc::create([&] { later = true; })));
    AutoreleasePool::instance().drain(); // only the parent and the manager hold it now
    // 23 frames are about 0.383 s, just short of the 0.4 s delay. Frame 24 runs the callback, and
    // the coin must last until its own step is over, then be gone when the frame returns.
    frames(23);
    EXPECT_FALSE(destroyed);
    frame();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(later);
}

TEST_F(ActionManagement, ACallbackThatRemovesItsNodeCancelsTheNodesOtherSequences) {
    // A star completed twice during its sparkle: the first sparkle's end removes the star,
    // so the second sparkle's end never comes.
    auto panel = node();
    // This RefPtr keeps the node alive after the callback removes it, so its parent and action
    // count can be read at the end.
    auto grey = node();
    panel->addChild(grey.get());
    int ends = 0;
    auto sparkle = [&] {
        return Sequence::create(DelayTime::create(0.4f), CallFunc::create([&] {
                                    ++ends;
                                    grey->removeFromParent();
                                }));
    };
    grey->runAction(sparkle());
    // The sparkles are 10 frames apart: the first ends at frame 24 and removes the node, and the
    // second would have ended at frame 34, within the 70 frames stepped.
    frames(10);
    grey->runAction(sparkle());
    frames(60);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(grey->parent(), nullptr);
    EXPECT_EQ(grey->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagement, CallbacksMayStartAndStopActionsWhileStepping) {
    auto a = node();
    auto b = node();
    auto c = node();
    // The move is added before a's sequence, so b is stepped first in a frame. At frame 30 it has
    // moved 30 of its 60 units when a's callback stops it.
    Action* bMove = b->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    int cSteps = 0;
    a->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                      b->stopAction(bMove); // later in this frame's walk
                                      c->runAction(RepeatForever::create(
                                          CallFunc::create([&] { ++cSteps; })));
                                      a->stopAllActions(); // the running sequence itself
                                  })));
    frames(30);
    const Vec2 bAt = b->position();
    EXPECT_NEAR(bAt.x, 30, 1e-3); // added first, b had this frame's step before the stop
    EXPECT_EQ(cSteps, 0);         // added during the walk: waits for the next frame
    // Two more frames give the repeated callback one call each, while b, already stopped, stays
    // where it was.
    frames(2);
    EXPECT_EQ(b->position(), bAt);
    EXPECT_EQ(cSteps, 2);
    EXPECT_EQ(a->numberOfRunningActions(), 0u);
    EXPECT_EQ(b->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagement, ActionsWaitWhileTheirNodeIsPausedOrOffStage) {
    // Created directly rather than through node(), which would call onEnter and start the actions
    // at once.
    auto n = Node::create();
    RefPtr<Node> keep(n);
    n->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    frames(10);
    EXPECT_EQ(n->position().x, 0); // not in the running scene yet
    n->onEnter();
    // The move covers 1 unit a frame. The 10 frames before onEnter and the 15 paused ones do not
    // count towards it, so it stands at 15 after this and reaches 30 after the last 15.
    frames(15);
    EXPECT_NEAR(n->position().x, 15, 1e-3);
    n->pause();
    frames(15);
    EXPECT_NEAR(n->position().x, 15, 1e-3);
    n->resume();
    frames(15);
    EXPECT_EQ(n->position().x, 30);
}

TEST_F(ActionManagement, AnActionRunsOnOneNodeAtATime) {
    auto a = node();
    auto b = node();
    Action* move = a->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    // The action already runs on a, so this call is turned down with one log line, caught by the
    // fixture's sink, and the move on a goes on undisturbed.
    b->runAction(move);
    EXPECT_EQ(b->numberOfRunningActions(), 0u);
    EXPECT_EQ(logs_.size(), 1u);
    frames(30);
    EXPECT_EQ(a->position().x, 10);
    EXPECT_EQ(b->position().x, 0);
}

TEST_F(ActionManagement, ManyNodesComingAndGoingKeepTheirActions) {
    auto root = node();
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 200; ++i) {
        nodes.push_back(node());
        root->addChild(nodes.back().get());
        nodes.back()->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
        nodes.back()->runAction(RepeatForever::create(DelayTime::create(0.1f)));
    }
    // One frame first, so that each node has moved 1 unit before some are removed or paused.
    frames(1);
    for (int i = 0; i < 200; ++i) {
        // Of each eight nodes six are removed, one is paused (i % 8 == 3) and one goes on (i % 8
        // == 7): 150, 25 and 25 of the 200.
        if (i % 4 != 3) {
            nodes[i]->removeFromParent();
        } else if (i % 8 == 3) {
            nodes[i]->pause();
        }
    }
    frames(59);
    for (int i = 0; i < 200; ++i) {
        // A removed node has no actions left, a paused one keeps both, and one that went on has
        // finished its 60-frame move and keeps just the endless repeat. Node 3 therefore expects 2
        // actions at x = 1, and node 7 expects 1 at x = 60.
        const std::size_t running = i % 4 != 3 ? 0u : i % 8 == 3 ? 2u : 1u;
        EXPECT_EQ(nodes[i]->numberOfRunningActions(), running) << i;
        const float x = i % 4 != 3 ? 1 : i % 8 == 3 ? 1 : 60;
        EXPECT_FLOAT_EQ(nodes[i]->position().x, x) << i;
    }
}

TEST_F(ActionManagement, SteppingFromInsideAStepIsRefused) {
    auto n = node();
    int calls = 0;
    n->runAction(CallFunc::create([&] {
        ++calls;
        Director::instance().actionManager()->update(0);
    }));
#ifdef NDEBUG
    // With asserts off the nested update logs and returns. Had it stepped the actions again, the
    // callback could have run more than once.
    testsupport::LogCapture log;
    frames(1);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("refused"), std::string::npos);
#else
    // The statement runs in a child process, so its death leaves this test's own state untouched.
    EXPECT_DEATH(frames(1), "inside an action's step");
#endif
}

TEST_F(ActionManagement, PausedActionsStepAgainInTheOrderTheyWereAdded) {
    // Paused outside a step and from inside one; resumed, each takes its old turn again.
    std::string order;
    const auto logs = [&](char name) {
        return RepeatForever::create(CallFunc::create([&order, name] { order += name; }));
    };
    auto a = node();
    auto b = node();
    auto c = node();
    a->runAction(logs('a'));
    b->runAction(logs('b'));
    // c pauses itself from its first action, so its second action, the logging one, must already
    // miss this same frame.
    c->runAction(CallFunc::create([&] { c->pause(); }));
    c->runAction(logs('c'));
    b->pause();
    frame();
    EXPECT_EQ(order, "a");
    order.clear();
    frames(3);
    EXPECT_EQ(order, "aaa");
    order.clear();
    // Resumed in the reverse of the order they were added, so "abc" shows that turns follow the
    // adding order and not the resuming order.
    c->resume();
    b->resume();
    frame();
    EXPECT_EQ(order, "abc");
}

TEST_F(ActionManagement, CallbacksMayStartActionsOnTheirNodeWhilePausingStoppingOrRemovingIt) {
    // A step that pauses, stops or removes its own node and then starts many actions on it,
    // and a stop that starts many more: the node's list grows while it is being walked.
    struct Case {
        const char* what;
        void (*act)(Node&);
        // Pausing keeps the Hook beside the 40 moves started after it, hence 41. Stopping or
        // removing drops the Hook together with the 40 moves its stop started, so only the 40
        // started afterwards remain.
        std::size_t running; // after the step
        // Pausing holds back the actions the node already had, while those started after it still
        // run. After a removal the node is no longer running, so new ones wait.
        bool moves;          // whether what the step started runs
    };
    for (const Case c : {Case{"pause", [](Node& n) { n.pause(); }, 41, true},
                         Case{"stop", [](Node& n) { n.stopAllActions(); }, 40, true},
                         Case{"removal", [](Node& n) { n.removeFromParent(); }, 40, false}}) {
        auto root = node();
        auto n = node();
        root->addChild(n.get());
        const auto startMany = [&] {
            for (int i = 0; i < 40; ++i) {
                n->runAction(MoveBy::create(1, Vec2(1, 0)));
            }
        };
        int steps = 0;
        int stops = 0;
        n->runAction(Hook::create(
            [&] {
                // Only the first step acts, so a Hook that steps again after resume adds to the
                // count without changing the node.
                if (++steps == 1) {
                    c.act(*n);
                    startMany();
                }
            },
            [&] {
                if (++stops == 1) {
                    startMany(); // stopped with the node's others: these go too
                }
            }));
        frame();
        EXPECT_EQ(n->numberOfRunningActions(), c.running) << c.what;
        // The moves last 60 frames and at most 32 pass before the final stop, so none ends by
        // itself and upsets the counts.
        frames(30);
        EXPECT_EQ(steps, 1) << c.what;
        EXPECT_EQ(n->position().x > 0, c.moves) << c.what;
        n->resume();
        frame();
        // Only the paused Hook is still there to take a second step after resume.
        EXPECT_EQ(steps, c.running == 41 ? 2 : 1) << c.what;
        // In the pause case this is the Hook's first stop, so it starts 40 more moves here, and
        // they must be gone as well.
        n->stopAllActions();
        EXPECT_EQ(n->numberOfRunningActions(), 0u) << c.what;
    }
}
