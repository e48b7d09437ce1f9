// level-picture LEVEL OUT.png [SCALE [STRIP]]: a picture of a level's whole map as its first
// frame shows it (tiles, coins, gold blocks, water, enemies and the hero), drawn by the
// engine's off-screen renderer at a small scale (default 0.125: a cell is 8 pixels). With
// STRIP, the map is cut into strips that many pixels wide, stacked from the top down.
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
#include "engine/tmx/TMXParser.h"
#include "game/app/DataUtil.h"
#include "game/app/HostApi.h"
#include "game/level/GameScene.h"
#include "game/level/HeroView.h"
#include "game/map/MapView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr float kCell = 64;
constexpr engine::Color4B kSky{150, 212, 246, 255};

int draw(int level, const std::string& out, float scale, int strip) {
    const std::string file = GameScene::mapFileForLevel(level);
    const engine::TMXLoadResult info = engine::TMXParser().parseFile(file);
    if (!info) {
        std::fprintf(stderr, "level-picture: %s\n", info.error.c_str());
        return 1;
    }
    const engine::Size world(static_cast<float>(info.map->width) * kCell,
                             static_cast<float>(info.map->height) * kCell);
    const int width = static_cast<int>(world.width * scale);
    const int height = static_cast<int>(world.height * scale);
    const int stripWidth = strip > 0 ? std::min(strip, width) : width;
    const int strips = (width + stripWidth - 1) / stripWidth;
    auto renderer = engine::SoftwareRenderer::create(stripWidth, height * strips);
    if (!renderer) {
        return 1;
    }
    engine::Director& director = engine::Director::instance();
    director.setRenderer(renderer.get());
    // A view as large as the map, so that no layer leaves cells out as off screen.
    engine::View* view = engine::View::create("level picture", world);
    view->setDesignResolutionSize(world.width, world.height, engine::ResolutionPolicy::NoBorder);
    director.setView(view);
    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);
    engine::AudioEngine::instance().setBackend(std::make_unique<engine::RecordingAudioBackend>());
    if (!HostApi::loadLevelSheets()) {
        std::fprintf(stderr, "level-picture: cannot load the level's sheets (see the log)\n");
        return 1;
    }
    DataUtil::iCurrentLevelId = level;
    MapView* map = MapView::create(file);
    if (!map) {
        return 1;
    }
    scene->addChild(map, 2);
    if (HeroView* hero = HeroView::getHeroInstance()) {
        scene->addChild(hero, 3);
    }
    renderer->beginFrame(kSky);
    for (int k = 0; k < strips; ++k) {
        // Strip k shows the map from k strip widths on, k strip heights down.
        renderer->setViewMapping(scale, -static_cast<float>(k * stripWidth),
                                 static_cast<float>((strips - 1 - k) * height));
        scene->visit(*renderer, engine::Transform{});
    }
    renderer->endFrame();
    return renderer->savePng(out) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: level-picture LEVEL OUT.png [SCALE [STRIP]]\n");
        return 2;
    }
    const int level = std::atoi(argv[1]);
    const float scale = argc > 3 ? std::strtof(argv[3], nullptr) : 0.125f;
    const int strip = argc > 4 ? std::atoi(argv[4]) : 0;
    if (level < 1 || !(scale > 0 && scale <= 1)) {
        std::fprintf(stderr, "level-picture: a level from 1 and a scale in (0, 1]\n");
        return 2;
    }
    const std::string data =
        (std::filesystem::temp_directory_path() / "berry-level-picture").string();
    engine::FileUtils& files = engine::FileUtils::instance();
    files.setAssetRoots({BERRY_ASSET_DIR});
    files.setSearchPaths({"res"});
    files.setWritablePath(data + "/");
    const int code = draw(level, argv[2], scale, strip);
    engine::Director::instance().reset();
    engine::AnimationCache::instance().removeAll();
    engine::SpriteFrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAllTextures();
    engine::AudioEngine::instance().setBackend(nullptr);
    engine::AutoreleasePool::instance().drain();
    std::filesystem::remove_all(data);
    return code;
}
