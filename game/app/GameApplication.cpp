/*
 * Sets the game up at launch and follows it into and out of the background. Launch hands out the
 * service ids, makes sure the Director has a view, fits it to the design resolution and runs the
 * main menu. Background and foreground mirror each other for animation, analytics and sound, but a
 * level paused on the way out is not resumed on the way back. The host's options hang on the
 * running application object, which the static functions look up at each call.
 */
#include "game/app/GameApplication.h"

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/FileUtils.h"
#include "game/BuildSettings.h"
#include "game/app/AudioUtil.h"
#include "game/app/OptionsHost.h"
#include "game/level/GameScene.h"
#include "game/menus/MainScene.h"
#include "game/services/MobClickCpp.h"
#include "game/services/MobClickPump.h"
#include "game/services/PlatfromUtil.h"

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
    PlatfromUtil::goAppStore(PlatformRequest::AdUnit1, BuildSettings::kAdUnit1);
    PlatfromUtil::goAppStore(PlatformRequest::AdUnit2, BuildSettings::kAdUnit2);
    engine::Director& director = engine::Director::instance();
    MobClickPump::install(*director.scheduler());
    MobClickCpp::start(BuildSettings::kAnalyticsKey, nullptr);

    engine::View* view = director.view();
    // A view that is already set is kept; a new one is opened at the design size only when there
    // is none.
    if (!view) {
        view = engine::View::create("My Game", kDesignSize);
        director.setView(view);
    }
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    view->setDesignResolutionSize(kDesignSize.width, kDesignSize.height,
                                  engine::ResolutionPolicy::NoBorder);
    engine::FileUtils::instance().setSearchPaths({"res"});

    director.runWithScene(MainScene::createScene());
    PlatfromUtil::goSpecificPlatfrom(PlatformRequest::StartAd);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    const OptionsHost* host = optionsHost();
    if (host && host->options().pauseOnFocusLoss) {
        // Coming back must not resume play by surprise.
        GameScene::pauseRunningLevel();
    }
    engine::Director::instance().stopAnimation();
    MobClickCpp::enterBackground();
    AudioUtil::pauseSound();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    MobClickCpp::enterForeground();
    AudioUtil::resumeSound();
}

GameApplication* GameApplication::running() {
    // The cast is unchecked, so the registered application must be a GameApplication. The base is
    // private, which lets this downcast compile only inside the class.
    return static_cast<GameApplication*>(engine::Application::instance());
}

OptionsHost* GameApplication::optionsHost() {
    const GameApplication* game = running();
    return game ? game->optionsHost_ : nullptr;
}

void GameApplication::setOptionsHost(OptionsHost* host) {
    // With no application running the host is dropped, so it has to be set after the application
    // object exists.
    if (GameApplication* game = running()) {
        game->optionsHost_ = host;
    }
}
