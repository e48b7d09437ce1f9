// One frame of a level's logic on the largest level (level 10), with no drawing: the level
// screen's own step (control, the hero's tile probes, move, end tests, camera), and the
// whole engine frame around it (the map's enemy contest, every enemy's step, the actions).
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/DataUtil.h"
#include "game/app/HostApi.h"
#include "game/level/GameScene.h"
#include "game/level/HeroView.h"
#include "game/map/MapView.h"
#include "tests/support/HeadlessGame.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kLargestLevel = 10;

// The game set up as a run would have it, with level 10 running and the hero on the ground.
class LevelRun {
public:
    LevelRun() {
        if (!game_.open("bench-level")) {
            return;
        }
        (void)HostApi::loadLevelSheets(); // a sheet missing fails the level below
        DataUtil::iCurrentLevelId = kLargestLevel;
        DataUtil::bIsShowDialog = false;
        engine::Director& director = engine::Director::instance();
        director.runWithScene(GameScene::createScene());
        level_ = dynamic_cast<GameScene*>(director.runningScene()->children().front());
        for (int i = 0; i < 60; ++i) {
            director.mainLoop(1.0f / 60);
        }
        start_ = HeroView::getHeroInstance()->position();
    }
    GameScene* level() const { return level_; }
    // The hero back on its landing spot, out of harm's way: standing still it runs every
    // probe of a frame and the level cannot end.
    void rewind() const {
        HeroView* hero = HeroView::getHeroInstance();
        hero->setPosition(start_);
        hero->m_bIsSafeTime = true;
    }
    // The level must still be in play, or the figures measured a frozen level.
    static void check(benchmark::State& state) {
        if (DataUtil::bIsShowDialog) {
            state.SkipWithError("the level ended during the run");
        }
    }

private:
    testsupport::HeadlessGame game_;
    GameScene* level_ = nullptr;
    engine::Vec2 start_;
};

void BM_LevelStep(benchmark::State& state) {
    LevelRun run;
    int frames = 0;
    run.rewind();
    for (auto _ : state) {
        run.level()->update(1.0f / 60);
        // Enemies may push the hero about: back to the start every few seconds.
        if (++frames % 300 == 0) {
            state.PauseTiming();
            run.rewind();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(HeroView::getHeroInstance()->position());
    LevelRun::check(state);
}
BENCHMARK(BM_LevelStep);

void BM_LevelFrame(benchmark::State& state) {
    LevelRun run;
    engine::Director& director = engine::Director::instance();
    int frames = 0;
    run.rewind();
    for (auto _ : state) {
        director.mainLoop(1.0f / 60);
        if (++frames % 300 == 0) {
            state.PauseTiming();
            run.rewind();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(MapView::getMapInstance()->m_pEnemyArray.size());
    LevelRun::check(state);
}
BENCHMARK(BM_LevelFrame);

} // namespace

BENCHMARK_MAIN();
