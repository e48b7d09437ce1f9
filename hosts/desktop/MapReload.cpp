#include "hosts/desktop/MapReload.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/tmx/TMXParser.h"
#include "game/app/DataUtil.h"
#include "game/level/GameScene.h"

namespace desktop {

bool MapReload::reload(std::string& error) {
    engine::Director& director = engine::Director::instance();
    engine::Scene* running = director.runningScene();
    if (!running || running->children().empty() ||
        !dynamic_cast<GameScene*>(running->children().front())) {
        error = "F5 reloads the map of a running level, and no level is running";
        return false;
    }
    const std::string file = GameScene::mapFileForLevel(DataUtil::iCurrentLevelId);
    // Checked whole before anything is dropped, so a half-saved map leaves the level alone.
    const engine::TMXLoadResult parsed = engine::TMXParser().parseFile(file);
    if (!parsed) {
        error = "the map cannot be reloaded: " + parsed.error;
        return false;
    }
    // The running level keeps its own references; the new one reads the images again.
    for (const engine::TMXTilesetInfo& tileset : parsed.map->tilesets) {
        engine::TextureCache::instance().removeImage(tileset.imagePath);
    }
    GameScene* level = GameScene::create();
    if (!level) {
        error = "the map \"" + file + "\" cannot be played (see the log)";
        return false;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(level);
    director.replaceScene(scene);
    // As the level-end panel's restart: a paused level's switch does not carry over.
    DataUtil::bIsShowDialog = false;
    engine::log("F5: level %d restarted on \"%s\"", DataUtil::iCurrentLevelId, file.c_str());
    return true;
}

} // namespace desktop
