// A level played on a map a designer made (berry-run --map): the game's set-up of the map
// (markers, hero, coins, blocks, water, enemies) and two seconds of play running right and
// jumping. The tileset is the game's own; the tmx target covers the tileset reader.
#include "tests/fuzz/FuzzTargets.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutReader.h"
#include "game/app/AnimationUtil.h"
#include "game/app/DataUtil.h"
#include "game/level/GameScene.h"
#include "game/menus/MainScene.h"
#include "hosts/desktop/HeadlessSession.h"

#include <filesystem>
#include <fstream>

namespace fuzz {

namespace {

// What the first menu of a run does for every level: the sheets and the animations. The
// menu's one-time work (the download, the music) is taken as done.
void prepareLevels() {
    // The headless driver's surroundings: a software surface, recorded sound, the host.
    // Never closed: closing at exit would come after the caches it empties are gone.
    static desktop::HeadlessSession* const session = new desktop::HeadlessSession();
    static const bool ready = [] {
        prepareEngine();
        std::string error;
        if (!session->open({BERRY_SOURCE_DIR "/assets", BERRY_STAGED_ASSET_DIR}, scratchFolder(),
                           error)) {
            std::fprintf(stderr, "berry fuzz: %s\n", error.c_str());
            std::abort();
        }
        engine::FileUtils::instance().setSearchPaths({"res"});
        (void)engine::ui::LayoutReader::createNodeWithFile("res/GameScene.csb");
        AnimationUtil::getAnimationInstance()->addAllAnimationCache();
        DataUtil::bIsStart = true;
        for (const char* name : {"tiles.tsx", "tiles.png"}) {
            std::filesystem::copy_file(BERRY_SOURCE_DIR "/assets/res/map/" + std::string(name),
                                       scratchFolder() + name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        engine::Director::instance().runWithScene(engine::Scene::create());
        return true;
    }();
    (void)ready;
}

GameScene* runningLevel() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    return scene && !scene->children().empty() ? dynamic_cast<GameScene*>(scene->children().front())
                                               : nullptr;
}

} // namespace

int level(const std::uint8_t* data, std::size_t size) {
    prepareLevels();
    const std::string map = scratchFolder() + "level.tmx";
    std::ofstream(map, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    GameScene::setMapFile(map);
    DataUtil::iCurrentLevelId = 1;
    DataUtil::bIsShowDialog = false;
    engine::Director& director = engine::Director::instance();
    director.replaceScene(GameScene::createScene());
    for (int frame = 0; frame < 120; ++frame) {
        director.mainLoop(1.0f / 60);
        engine::Scene* scene = director.runningScene();
        // Never an empty screen: the level, or the menu it could not be played from.
        FUZZ_CHECK(scene && !scene->children().empty());
        FUZZ_CHECK(runningLevel() || dynamic_cast<MainScene*>(scene->children().front()));
        if (GameScene* level = runningLevel()) {
            level->m_bIsRight = true;
            level->m_bIsJump = frame % 30 < 15;
        }
    }
    director.replaceScene(engine::Scene::create());
    director.mainLoop(0);
    engine::AutoreleasePool::instance().drain();
    return 0;
}

} // namespace fuzz
