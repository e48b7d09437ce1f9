// One frame of a level's logic on the largest level (level 10), with no drawing: the level
// screen's own step (control, the hero's tile probes, move, end tests, camera), and the
// whole engine frame around it (the map's enemy contest, every enemy's step, the actions).
#include "engine/backend/SoftwareRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/core/View.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LayoutReader.h"
#include "game/app/AnimationUtil.h"
#include "game/app/DataUtil.h"
#include "game/level/GameScene.h"
#include "game/level/HeroView.h"
#include "game/map/MapView.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kLargestLevel = 10;

// The game set up as a run would have it, with level 10 running and the hero on the ground.
class LevelRun {
public:
    LevelRun() {
        dir_ = (std::filesystem::temp_directory_path() / "berry-bench-level").string();
        engine::FileUtils& files = engine::FileUtils::instance();
        files.setWritablePath(dir_);
        files.setAssetRoots({BERRY_SOURCE_DIR "/assets", BERRY_STAGED_ASSET_DIR});
        files.setSearchPaths({"res"});
        engine::AudioEngine::instance().setBackend(
            std::make_unique<engine::RecordingAudioBackend>());
        engine::Director& director = engine::Director::instance();
        director.reset();
        renderer_ = engine::SoftwareRenderer::create(960, 540);
        director.setRenderer(renderer_.get());
        director.setRenderEveryFrame(false);
        director.setView(engine::View::create("bench", engine::Size(960, 540)));
        (void)engine::ui::LayoutReader::createNodeWithFile("res/GameScene.csb");
        AnimationUtil::getAnimationInstance()->addAllAnimationCache();
        DataUtil::iCurrentLevelId = kLargestLevel;
        DataUtil::bIsShowDialog = false;
        director.runWithScene(GameScene::createScene());
        level_ = dynamic_cast<GameScene*>(director.runningScene()->children().front());
        for (int i = 0; i < 60; ++i) {
            director.mainLoop(1.0f / 60);
        }
        start_ = HeroView::getHeroInstance()->position();
    }
    ~LevelRun() {
        engine::Director::instance().reset();
        engine::AutoreleasePool::instance().drain();
        engine::AnimationCache::instance().removeAll();
        engine::SpriteFrameCache::instance().removeAll();
        engine::TextureCache::instance().removeAllTextures();
        engine::Director::instance().setRenderer(nullptr);
        engine::AudioEngine::instance().setBackend(nullptr);
        std::filesystem::remove_all(dir_);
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
    std::string dir_;
    std::unique_ptr<engine::SoftwareRenderer> renderer_;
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
