#include "game/app/GameApplication.h"

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    engine::View::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::instance();
    engine::View* view = director.view();
    if (!view) {
        view = engine::View::create("My Game");
        director.setView(view);
    }
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    view->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::NoBorder);
    engine::FileUtils::instance().setSearchPaths({"res"});

    // A plain first screen until the main menu exists.
    engine::Scene* scene = engine::Scene::create();
    engine::Label* title =
        engine::Label::createWithTTF("Berry Run", "res/Avengeance Mightiest Avenger.ttf", 64);
    if (title) {
        title->setPosition(480, 270);
        scene->addChild(title);
    }
    director.runWithScene(scene);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::instance().stopAnimation();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
}
