#pragma once

#include "engine/backend/InputSink.h"
#include "engine/core/FrameLoop.h"
#include "hosts/desktop/DesktopOptions.h"
#include "hosts/desktop/FrameHooks.h"
#include "hosts/desktop/FrameStats.h"
#include "hosts/desktop/HostActivity.h"
#include "hosts/desktop/KeyBindings.h"
#include "hosts/desktop/Options.h"
#include "hosts/desktop/PadBindings.h"
#include "hosts/desktop/StepClock.h"
#include "hosts/desktop/WindowSettings.h"

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace engine {
class DeferredAudioBackend;
class SdlInput;
class WindowRenderer;
} // namespace engine

namespace desktop {

class OverlayRenderer;

// The game in a resizable window: at the size, place and full-screen state it had when it was
// last closed (settings.json; the design
// size, centred, at first), F11 for full screen, the screens
// fitted again on every resize, the game's fixed step (`FrameLoop`)
// whatever the display's rate. Minimising or leaving the window sends the app to the
// background, coming back brings it to the foreground; closing the window ends the app.
// F5 reloads the running level's map from disk. The driver's hooks run around every step, as
// in a headless run, so --level, --map, --input and --trace mean the same here. The steps
// fall due on `clock`.
class WindowRunner {
public:
    // Steps run at most before a frame is drawn, when the machine falls behind.
    static constexpr int kMaxStepsPerFrame = 4;

    WindowRunner(const Options& options, HostActivity& host, DesktopOptions& playerOptions,
                 StepClock& clock);
    ~WindowRunner();

    // Not owned; called around every step in the order added.
    void addHook(FrameHook* hook) { hooks_.add(hook); }

    // Opens the window, launches the app and runs it; the process exit code.
    int run();
    // The window takes that size in output pixels, as if the player had dragged its edge
    // (a script's resize); false before the window is open.
    bool resizeWindow(int width, int height);

private:
    bool open();
    void loop();
    // False when the window was closed.
    bool pollEvents();
    void windowEvent(const SDL_WindowEvent& event);
    void resized();
    void toggleFullScreen();
    void setFullScreen(bool full);
    // Keeps the window's size and place while it is out of full screen.
    void rememberWindowed();
    // The remembered place when it is on a display now, else centred; the size, and the
    // place, fitted into the usable part of that display.
    void placeOnDisplay(int& x, int& y);
    void updateBackground();
    void steps(int count);
    void reloadMap();
    // Opens the sound device behind sound_, starts looking for game controllers and lets the
    // held downloads start, once: probing for a card can take a good part of a second, for
    // pads a few milliseconds and loading libcurl about ten, which the first frame on screen
    // should not wait for.
    void openDevices();

    const Options& options_;
    HostActivity& host_;
    StepClock& clock_;
    DesktopOptions& playerOptions_;
    WindowSettings& settings_; // playerOptions_'s
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::WindowRenderer> renderer_;
    std::unique_ptr<OverlayRenderer> overlay_;
    engine::DirectorInputSink inputSink_;
    std::unique_ptr<engine::SdlInput> input_;
    // The options panel's key and button set-up, applied to input_.
    std::unique_ptr<KeyBindings> keys_;
    std::unique_ptr<PadBindings> pads_;
    engine::FrameLoop loop_;
    FrameHooks hooks_;
    std::uint64_t stepsRun_ = 0;
    FrameStats frameLog_; // logs only for --frame-stats
    std::int64_t startTicks_ = 0;
    bool minimised_ = false;
    bool focused_ = true;
    bool inBackground_ = false;
    bool redraw_ = false;
    engine::DeferredAudioBackend* sound_ = nullptr; // owned by the AudioEngine
};

} // namespace desktop
