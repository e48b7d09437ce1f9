#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Application.h"

class OptionsHost;

// The game's application object: configures the view and runs the first screen at launch.
class GameApplication : private engine::Application {
public:
    // The game's design resolution: every position and size is in its pixels. Hosts open
    // their first window and off-screen surfaces at this size.
    static constexpr engine::Size kDesignSize{960, 540};

    GameApplication() = default;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The host's options (not owned), or nullptr when the host offers none or no game runs.
    static OptionsHost* optionsHost();
    static void setOptionsHost(OptionsHost* host);

private:
    static GameApplication* running();

    OptionsHost* optionsHost_ = nullptr;
};
