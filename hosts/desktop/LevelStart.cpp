/*
 * Swaps a level screen into the running Director ahead of the first frame and can end the run once
 * that screen is gone. Both the end of the launch and frame 0 lead to the same start, which takes
 * effect once. The map override must be set before the launch, since it is meant for every level
 * screen.
 */
#include "hosts/desktop/LevelStart.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutReader.h"
#include "game/app/AnimationUtil.h"
#include "game/app/DataUtil.h"
#include "game/level/GameScene.h"

#include <cstdio>

namespace desktop {

// The map file is set on the GameScene class, so it would outlive this object without the reset.
LevelStart::~LevelStart() {
    if (!mapFile_.empty()) {
        GameScene::setMapFile("");
    }
}

void LevelStart::beforeLaunch() {
    if (!mapFile_.empty()) {
        GameScene::setMapFile(mapFile_);
    }
}

void LevelStart::beforeFrame(std::uint64_t frame) {
    if (frame == 0) {
        start();
    }
}

void LevelStart::start() {
    if (started_ || level_ == 0) {
        return;
    }
    started_ = true;
    if (!DataUtil::bIsStart) {
        // No menu did the run's work: the level still needs the sheets and the animations.
        (void)engine::ui::LayoutReader::createNodeWithFile("res/MainScene.csb");
        AnimationUtil::getAnimationInstance()->addAllAnimationCache();
    }
    DataUtil::iCurrentLevelId = level_;
    engine::Director& director = engine::Director::instance();
    director.replaceScene(GameScene::createScene());
    // A step of no time swaps the level in, so frame 0 is already the level's.
    director.mainLoop(0);
    if (!showsLevel()) {
        failed_ = true;
        std::fprintf(stderr, "berry-run: level %d cannot be played%s%s (see the log)\n", level_,
                     mapFile_.empty() ? "" : " on ", mapFile_.c_str());
    }
}

bool LevelStart::showsLevel() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    // Relies on the level being the scene's first child; a level placed behind another node would
    // count as left.
    return scene && !scene->children().empty() &&
           dynamic_cast<GameScene*>(scene->children().front()) != nullptr;
}

void LevelStart::afterFrame(std::uint64_t /*frame*/) {
    if (level_ != 0 && stopWhenLeft_ && !showsLevel()) {
        engine::Director::instance().end();
    }
}

} // namespace desktop
