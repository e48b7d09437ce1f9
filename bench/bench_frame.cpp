// One frame of the engine's per-frame work without drawing: the scheduler's node
// updates, then every running action.
#include "engine/actions/ActionManager.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"

#include <benchmark/benchmark.h>

using namespace engine;

// Steps the scheduler and the action manager directly rather than through the director's main
// loop, so only these two updates are timed; building and tearing down the nodes stays outside the
// loop.
static void BM_FrameWithMovingNodes(benchmark::State& state) {
    Director& director = Director::instance();
    director.reset();
    RefPtr<Node> root(Node::create());
    root->onEnter();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        root->addChild(node);
        node->scheduleUpdate();
        // A patrol like the hornet's: there and back, for ever.
        node->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(2.0f, Vec2(-500, 0)), MoveBy::create(2.0f, Vec2(500, 0)))));
    }
    // Empties the pool of what the set-up left in it before timing starts; root is held across
    // this by its RefPtr.
    AutoreleasePool::instance().drain();
    Scheduler& scheduler = *director.scheduler();
    ActionManager& actions = *director.actionManager();
    for (auto _ : state) {
        // A patrol of 2 s out and 2 s back takes about 240 of these steps.
        scheduler.update(1.0f / 60);
        actions.update(1.0f / 60);
    }
    // front() needs at least one child, so the benchmark's argument must be above zero.
    benchmark::DoNotOptimize(root->children().front()->position());
    // With 1000 nodes one iteration counts as 1000 items, so the reported rate is nodes per
    // second, not frames.
    state.SetItemsProcessed(state.iterations() * count);
    root.reset();
    director.reset();
}
BENCHMARK(BM_FrameWithMovingNodes)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
