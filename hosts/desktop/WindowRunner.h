#pragma once

#include "engine/backend/InputSink.h"
#include "engine/core/FrameLoop.h"
#include "hosts/desktop/HostActivity.h"
#include "hosts/desktop/Options.h"

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace engine {
class SdlInput;
class WindowRenderer;
} // namespace engine

namespace desktop {

class OverlayRenderer;

// The game in a resizable window: the design size at start, F11 for full screen, the view's
// policy applied to the real size on every resize, the game's fixed step (`FrameLoop`)
// whatever the display's rate. Minimising or leaving the window sends the app to the
// background, coming back brings it to the foreground; closing the window ends the app.
class WindowRunner {
public:
    // Steps run at most before a frame is drawn, when the machine falls behind.
    static constexpr int kMaxStepsPerFrame = 4;

    WindowRunner(const Options& options, HostActivity& host);
    ~WindowRunner();

    // Opens the window, launches the app and runs it; the process exit code.
    int run();

private:
    bool open();
    void loop();
    // False when the window was closed.
    bool pollEvents();
    void windowEvent(const SDL_WindowEvent& event);
    void resized();
    void updateBackground();
    void steps(int count);
    void waitTicks(std::uint64_t ticks);

    const Options& options_;
    HostActivity& host_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::WindowRenderer> renderer_;
    std::unique_ptr<OverlayRenderer> overlay_;
    engine::DirectorInputSink inputSink_;
    std::unique_ptr<engine::SdlInput> input_;
    engine::FrameLoop loop_;
    std::uint64_t stepsRun_ = 0;
    bool minimised_ = false;
    bool focused_ = true;
    bool inBackground_ = false;
    bool redraw_ = false;
};

} // namespace desktop
