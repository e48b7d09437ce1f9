#pragma once

#include "engine/core/Application.h"

// The game's application object: configures the view and runs the first screen at launch.
class GameApplication : private engine::Application {
public:
    GameApplication() = default;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
