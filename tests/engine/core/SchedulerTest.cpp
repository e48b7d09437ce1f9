/*
 * Drives a Scheduler by hand, one update(dt) call per frame, and checks what ran and in what
 * order, mostly through the journal that probes and callbacks append to. A test usually creates
 * autoreleased targets, schedules per-frame updates by priority or callbacks by key and interval,
 * steps some frames, then compares. Counter stands for a target that is no node, and Hook lets a
 * test change the schedule from inside a running frame. The order tests cover priorities, pauses
 * and intervals; the safety tests cover object lifetimes and changes made in mid-frame.
 */
#include "CoreFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Scheduler.h"
#include "tests/support/LogCapture.h"

using coretest::CoreTest;
using coretest::Probe;
using engine::Node;
using engine::Scheduler;

namespace {

// A plain reference-counted object, as the analytics pump is.
class Counter : public engine::Ref {
public:
    // The new object belongs to the autorelease pool, so it lives until the next drain unless
    // something, such as the scheduler, has retained it.
    static Counter* create(bool* destroyed = nullptr) { return engine::create<Counter>(destroyed); }
    int runs = 0;

private:
    explicit Counter(bool* destroyed) : destroyed_(destroyed) {}
    // The constructor is private, so engine::create needs this friendship to build a Counter.
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    ~Counter() override {
        if (destroyed_) {
            *destroyed_ = true;
        }
    }
    // Written from the destructor, so the flag must outlive the object; null means nobody is
    // watching.
    bool* destroyed_;
};

// Runs a function from its update.
class Hook : public Node {
public:
    static Hook* create(std::function<void()> onUpdate) {
        return engine::create<Hook>(std::move(onUpdate));
    }
    // The function may unschedule this very hook, so the hook has to stay alive until the call
    // returns.
    void update(float) override { onUpdate_(); }

private:
    explicit Hook(std::function<void()> onUpdate) : onUpdate_(std::move(onUpdate)) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    std::function<void()> onUpdate_;
};

} // namespace

using SchedulerOrder = CoreTest;

TEST_F(SchedulerOrder, UpdatesRunByPriorityThenSchedulingOrderThenKeyedCallbacks) {
    Scheduler scheduler;
    // Listed out of order on purpose: sorted by priority they are -3, 0, 0, 5, and "a" precedes
    // "b" only because it was scheduled first.
    const std::pair<const char*, int> nodes[] = {{"late", 5}, {"a", 0}, {"early", -3}, {"b", 0}};
    for (const auto& [name, priority] : nodes) {
        scheduler.scheduleUpdate(Probe::create(&journal, name), priority, false);
    }
    Counter* owner = Counter::create();
    // The owner does nothing itself; a keyed callback is identified by its target together with
    // its key.
    scheduler.schedule([&](float) { journal.push_back("keyed"); }, owner, "k", 0, false);
    scheduler.update(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"update early", "update a", "update b",
                                                 "update late", "keyed"}));
    scheduler.unscheduleAll();
}

TEST_F(SchedulerOrder, RescheduleWithAnotherPriorityMovesTheUpdate) {
    Scheduler scheduler;
    Probe* a = Probe::create(&journal, "a");
    Probe* b = Probe::create(&journal, "b");
    scheduler.scheduleUpdate(a, 0, false);
    scheduler.scheduleUpdate(b, 0, false);
    scheduler.scheduleUpdate(a, 0, false); // no change, no duplicate
    // Only a changed priority moves the entry: "a" goes from before "b" to after it. Had the
    // repeated call above added a second entry, the journal would hold three updates instead of
    // two.
    scheduler.scheduleUpdate(a, 1, false);
    scheduler.update(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"update b", "update a"}));
    scheduler.unscheduleAll();
}

TEST_F(SchedulerOrder, APausedUpdateComesBackInItsPlace) {
    // Paused outside and inside a frame, resumed outside and inside one (from the next
    // frame on), joined meanwhile by later updates, and unscheduled while paused.
    Scheduler scheduler;
    Probe* a = Probe::create(&journal, "a");
    Probe* b = Probe::create(&journal, "b");
    Probe* c = Probe::create(&journal, "c");
    Probe* gone = Probe::create(&journal, "gone");
    for (Probe* p : {a, b, c, gone}) {
        scheduler.scheduleUpdate(p, 0, false);
    }
    // Paused before "d" joins, so the test can tell keeping a place from being appended again on
    // resume.
    scheduler.pauseTarget(a);
    scheduler.pauseTarget(gone);
    Probe* d = Probe::create(&journal, "d");
    scheduler.scheduleUpdate(d, 0, false);
    scheduler.unscheduleUpdate(gone);
    // At priority -1 this runs ahead of the nodes at 0, so "c" is paused before its turn and
    // already misses this frame.
    Hook* pauser = Hook::create([&] { scheduler.pauseTarget(c); });
    scheduler.scheduleUpdate(pauser, -1, false);
    scheduler.update(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"update b", "update d"}));
    // A paused update still counts as scheduled; one that was unscheduled while paused does not.
    EXPECT_TRUE(scheduler.isUpdateScheduled(a));
    EXPECT_FALSE(scheduler.isUpdateScheduled(gone));

    journal.clear();
    scheduler.unscheduleUpdate(pauser);
    scheduler.resumeTarget(a);
    // At priority 1 this runs after "a", "b" and "d", when the place of "c" has passed. So "c" is
    // missing from this frame and is back between "b" and "d" in the next.
    scheduler.scheduleUpdate(Hook::create([&] { scheduler.resumeTarget(c); }), 1, false);
    scheduler.update(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"update a", "update b", "update d"}));
    journal.clear();
    scheduler.update(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"update a", "update b", "update c", "update d"}));
    scheduler.unscheduleAll();
}

TEST_F(SchedulerOrder, IntervalsPauseAndKeysPerTarget) {
    Scheduler scheduler;
    Counter* counter = Counter::create();
    std::vector<float> passed;
    // An interval of 0.5 s at 1/60 s a frame is due every 30 frames, and the callback receives the
    // time gathered since its last run, not the frame's dt. An interval of 0 runs every frame.
    scheduler.schedule([&](float dt) { passed.push_back(dt); }, counter, "half", 0.5f, false);
    scheduler.schedule([&](float) { ++counter->runs; }, counter, "each", 0, false);
    for (int i = 0; i < 60; ++i) {
        scheduler.update(1.0f / 60);
    }
    ASSERT_EQ(passed.size(), 2u); // on frames 30 and 60, despite float sums
    EXPECT_NEAR(passed[0], 0.5f, 1e-4);
    EXPECT_EQ(counter->runs, 60);

    scheduler.pauseTarget(counter);
    EXPECT_TRUE(scheduler.isTargetPaused(counter));
    scheduler.update(1.0f / 60);
    EXPECT_EQ(counter->runs, 60);
    scheduler.resumeTarget(counter);
    // The frame spent paused is not made up for: the count goes from 60 to 61, not 62.
    scheduler.update(1.0f / 60);
    EXPECT_EQ(counter->runs, 61);

    // Same key again replaces; another key or another target adds.
    scheduler.schedule([&](float) { counter->runs += 10; }, counter, "each", 0, false);
    // 61 + 10 = 71; had the old callback survived beside the new one, the count would be 72.
    scheduler.update(1.0f / 60);
    EXPECT_EQ(counter->runs, 71);
    scheduler.unschedule("each", counter);
    EXPECT_FALSE(scheduler.isScheduled("each", counter));
    EXPECT_TRUE(scheduler.isScheduled("half", counter));
    scheduler.unscheduleAllForTarget(counter);
    EXPECT_FALSE(scheduler.isScheduled("half", counter));
}

using SchedulerSafety = CoreTest;

TEST_F(SchedulerSafety, RetainsTargetsUntilUnscheduled) {
    Scheduler scheduler;
    bool destroyed = false;
    Counter* counter = Counter::create(&destroyed);
    scheduler.schedule([](float) {}, counter, "pump", 0, false);
    // Draining gives up the creation reference, which leaves the scheduler's as the last one.
    // Unscheduling outside a frame then destroys the target at once.
    engine::AutoreleasePool::instance().drain();
    EXPECT_FALSE(destroyed);
    scheduler.unschedule("pump", counter);
    EXPECT_TRUE(destroyed);
}

TEST_F(SchedulerSafety, CallbacksRemovedDuringAFrameDoNotRunAgain) {
    Scheduler scheduler;
    Probe* victim = Probe::create(&journal, "victim");
    Counter* counter = Counter::create();
    // Runs first and removes two entries whose turn is still to come in the same frame: a node's
    // update and a keyed callback. Neither may run, though both were scheduled when the frame
    // began.
    Hook* killer = Hook::create([&] {
        journal.push_back("killer");
        scheduler.unscheduleUpdate(victim);
        scheduler.unschedule("later", counter);
    });
    scheduler.scheduleUpdate(killer, -1, false);
    scheduler.scheduleUpdate(victim, 0, false);
    scheduler.schedule([&](float) { journal.push_back("later"); }, counter, "later", 0, false);
    engine::AutoreleasePool::instance().drain(); // only the scheduler holds them now
    scheduler.update(0);
    // The victim was released once the frame's callbacks were done, not during them.
    EXPECT_EQ(journal, (std::vector<std::string>{"killer", "gone victim"}));
    scheduler.unscheduleAll();
}

TEST_F(SchedulerSafety, ACallbackMayUnscheduleOrReplaceItself) {
    Scheduler scheduler;
    Counter* counter = Counter::create();
    int first = 0;
    int second = 0;
    scheduler.schedule(
        [&](float) {
            ++first;
            // Replacing destroys the running callback's closure unless the scheduler defers it.
            scheduler.schedule([&](float) { ++second; }, counter, "self", 0, false);
        },
        counter, "self", 0, false);
    // The first frame runs only the old callback, as its replacement waits for the second. If the
    // replacement also ran in the first frame, second would end at 2.
    scheduler.update(0);
    scheduler.update(0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    Hook* once = nullptr;
    // The lambda captures the variable by reference and reads it only when the update runs, by
    // which time it has been assigned.
    once = Hook::create([&] {
        journal.push_back("once");
        scheduler.unscheduleUpdate(once);
    });
    scheduler.scheduleUpdate(once, 0, false);
    // Now the scheduler holds the last reference, so the hook gives up its own lifetime while its
    // function is still running.
    engine::AutoreleasePool::instance().drain();
    scheduler.update(0);
    scheduler.update(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"once"}));
    scheduler.unscheduleAll();
}

TEST_F(SchedulerSafety, CallbacksAddedDuringAFrameStartInTheNext) {
    Scheduler scheduler;
    Probe* late = Probe::create(&journal, "late");
    // Priority -5 sorts ahead of the adder, yet "late" waits for the next frame. There the adder
    // schedules it again with the same priority, which changes nothing, so it is journaled once.
    Hook* adder = Hook::create([&] { scheduler.scheduleUpdate(late, -5, false); });
    scheduler.scheduleUpdate(adder, 0, false);
    scheduler.update(0);
    EXPECT_TRUE(journal.empty());
    scheduler.update(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"update late"}));
    scheduler.unscheduleAll();
}

TEST_F(SchedulerSafety, ATargetWhoseDestructorUnschedulesIsDroppedCleanly) {
    // Game objects unschedule themselves when destroyed; dropping the last reference from
    // inside the scheduler must not trip over that.
    struct SelfCleaning : Node {
        explicit SelfCleaning(Scheduler* s) : scheduler(s) {}
        ~SelfCleaning() override { scheduler->unscheduleAllForTarget(this); }
        Scheduler* scheduler;
    };
    Scheduler scheduler;
    auto* node = new SelfCleaning(&scheduler);
    scheduler.scheduleUpdate(node, 0, false);
    scheduler.schedule([](float) {}, node, "k", 0, false);
    // Gives up the reference that came with new; the scheduler alone keeps the node alive from
    // here.
    node->release();
    // Dropping the update and the keyed callback destroys the node, whose destructor calls this
    // same method again for the same target.
    scheduler.unscheduleAllForTarget(node);
    EXPECT_FALSE(scheduler.isUpdateScheduled(node));
}

TEST_F(SchedulerSafety, ManyTargetsComingAndGoingKeepTheirOrder) {
    Scheduler scheduler;
    // These references keep the probes alive after unscheduling, so the journal gets no lines from
    // destroyed probes before the final count, and the pointers stay usable as targets.
    std::vector<engine::RefPtr<Probe>> probes;
    for (int i = 0; i < 200; ++i) {
        probes.emplace_back(Probe::create(&journal, std::to_string(i)));
        scheduler.scheduleUpdate(probes.back().get(), 0, false);
        scheduler.schedule([](float) {}, probes.back().get(), "tick", 0, false);
    }
    // Enough removals to sweep the lists, interleaved with pauses and late arrivals.
    for (int i = 0; i < 200; ++i) {
        // Of every eight probes six are removed, the one with remainder 3 is paused and the one
        // with remainder 7 keeps running: 150 removed, 25 paused, 25 running.
        if (i % 4 != 3) {
            scheduler.unscheduleAllForTarget(probes[i].get());
        } else if (i % 8 == 3) {
            scheduler.pauseTarget(probes[i].get());
        }
    }
    Probe* late = Probe::create(&journal, "late");
    scheduler.scheduleUpdate(late, 0, false);
    scheduler.update(0);
    std::vector<std::string> expected;
    for (int i = 7; i < 200; i += 8) {
        expected.push_back("update " + std::to_string(i));
    }
    expected.push_back("update late");
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(scheduler.isTargetPaused(probes[3].get()));
    EXPECT_FALSE(scheduler.isScheduled("tick", probes[0].get()));
    EXPECT_TRUE(scheduler.isScheduled("tick", probes[7].get()));
    journal.clear();
    // The scheduler, the vector and the pool can each hold references, so all three must let go
    // before the count. The journal was just cleared and then gets one line per destroyed probe:
    // 200 and "late" make 201.
    scheduler.unscheduleAll();
    probes.clear();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(journal.size(), 201u); // every probe freed, none twice
}

TEST_F(SchedulerSafety, SteppingFromInsideACallbackIsRefused) {
    Scheduler scheduler;
    Counter* counter = Counter::create();
    scheduler.schedule(
        [&](float) {
            ++counter->runs;
            // A nested step would run this callback again and recurse without end, so the
            // scheduler has to stop it.
            scheduler.update(0);
        },
        counter, "again", 0, false);
#ifdef NDEBUG
    testsupport::LogCapture log;
    scheduler.update(0);
    EXPECT_EQ(counter->runs, 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("refused"), std::string::npos);
#else
    // The death test runs its statement in a child process, so this process's scheduler is not
    // left in mid-frame and can still be emptied below.
    EXPECT_DEATH(scheduler.update(0), "inside a scheduled callback");
#endif
    scheduler.unscheduleAll();
}
