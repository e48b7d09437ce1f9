#include "game/app/HostApi.h"

#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/tmx/TMXParser.h"
#include "game/app/AnimationUtil.h"
#include "game/app/DataUtil.h"
#include "game/level/GameScene.h"
#include "game/services/HostBridge.h"
#include "game/services/PlatfromUtil.h"

namespace {

bool showsLevel(engine::Scene* scene) {
    return scene && !scene->children().empty() &&
           dynamic_cast<GameScene*>(scene->children().front()) != nullptr;
}

} // namespace

void HostApi::setHost(HostBridge* host) {
    PlatfromUtil::setHost(host);
    // The host is looked up at each failure, so the store never holds one that is gone.
    engine::KeyValueStore::instance().setWriteFailureListener([](const std::string& reason) {
        if (HostBridge* current = PlatfromUtil::host()) {
            current->progressNotSaved(reason);
        }
    });
}

bool HostApi::startLevel(int level, const std::string& mapFile) {
    if (!DataUtil::bIsStart) {
        // No menu has done the run's first work. A sheet that cannot be read fails the level
        // screen's own layout below, which reports it.
        (void)loadLevelSheets();
    }
    if (!mapFile.empty()) {
        GameScene::setMapFile(mapFile);
    }
    DataUtil::iCurrentLevelId = level;
    engine::Scene* scene = GameScene::createScene();
    engine::Director::instance().replaceScene(scene);
    // As the level-end panel's restart: a paused level's switch does not carry over.
    DataUtil::bIsShowDialog = false;
    return showsLevel(scene);
}

bool HostApi::loadLevelSheets() {
    for (const char* sheet : {"sheets/hero.json", "sheets/enemies.json", "sheets/items.json"}) {
        if (!engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet)) {
            return false; // the cache has logged which and why
        }
    }
    AnimationUtil::getAnimationInstance()->addAllAnimationCache();
    return true;
}

void HostApi::playLevelMaps() {
    GameScene::setMapFile("");
}

bool HostApi::isLevelRunning() {
    return showsLevel(engine::Director::instance().runningScene());
}

bool HostApi::reloadMap(std::string& report) {
    if (!isLevelRunning()) {
        report = "no level is running";
        return false;
    }
    const std::string file = GameScene::mapFileForLevel(DataUtil::iCurrentLevelId);
    // Checked whole before anything is dropped, so a half-saved map leaves the level alone.
    const engine::TMXLoadResult parsed = engine::TMXParser().parseFile(file);
    if (!parsed) {
        report = "the map cannot be reloaded: " + parsed.error;
        return false;
    }
    // The running level keeps its own references; the new one reads the images again.
    for (const engine::TMXTilesetInfo& tileset : parsed.map->tilesets) {
        engine::TextureCache::instance().removeImage(tileset.imagePath);
    }
    GameScene* level = GameScene::create();
    if (!level) {
        report = "the map \"" + file + "\" cannot be played (see the log)";
        return false;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(level);
    engine::Director::instance().replaceScene(scene);
    DataUtil::bIsShowDialog = false;
    report =
        "level " + std::to_string(DataUtil::iCurrentLevelId) + " restarted on \"" + file + "\"";
    return true;
}
