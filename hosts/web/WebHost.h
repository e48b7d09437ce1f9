#pragma once

#include "engine/backend/HeldKeys.h"
#include "engine/backend/InputSink.h"
#include "engine/backend/gles/GlesRenderer.h"
#include "engine/core/FrameLoop.h"
#include "hosts/desktop/DesktopServices.h"
#include "hosts/desktop/DriverHooks.h"
#include "hosts/desktop/FrameHooks.h"
#include "hosts/desktop/Options.h"
#include "hosts/web/WebGamepads.h"
#include "hosts/web/WebKeys.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {
class DeferredAudioBackend;
}

namespace web {

// The game in a page: the page's callbacks (frames of requestAnimationFrame, the canvas's
// size, pointers, keys, the page hidden or shown, the WebGL context lost or back) reach the
// engine here. Frames step the game at its fixed step over the animation-frame times, at
// most kMaxStepsPerFrame a frame and only the last drawn, as the phone does. With --fast the
// run steps as many frames as fit in about one display frame instead (replays in tests),
// drawing only the last of them.
class WebHost {
public:
    static constexpr int kMaxStepsPerFrame = 4;
    // Milliseconds of stepping per animation frame in fast runs.
    static constexpr double kFastBudgetMs = 12;

    WebHost(const desktop::Options& options, bool fast);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Wires the services and loads what the options name; false with the reason when a file
    // they name cannot be used.
    [[nodiscard]] bool open(std::string& error);
    // The canvas's drawing buffer size in pixels. The first call launches the game.
    void resize(int width, int height);
    // One animation frame at `nowMs` (the page's clock). False once the run is over: the
    // game ended or the frames asked for have all run.
    bool frame(double nowMs);

    // Touch ids come from the page (each finger its own, the mouse one more); canvas pixels,
    // origin top left. Moves and ends of a touch that is not down are dropped.
    void touch(int kind, int id, float x, float y);
    // A key by its DOM code ("KeyA", "ArrowLeft"); repeats are left out by the page.
    void key(const std::string& code, bool down);
    // The page is hidden (or a phone held upright shows the turn hint): the background hook,
    // and everything held is let go of; shown again, the foreground hook. Once each way.
    void setAway(bool away);
    // The WebGL context is back after a loss: textures are made again as they are drawn.
    void contextRestored();

    // Where the topmost shown widget of that name is, in canvas pixels (origin top left), as
    // JSON {"x":..,"y":..,"width":..,"height":..}; "" when none shows. Tests look at it.
    static std::string widgetBox(const std::string& name);

    std::uint64_t stepsRun() const { return stepsRun_; }
    bool isFinished() const { return finished_; }
    // Steps dropped after a stall, over the whole run (the benchmark page reads it).
    std::uint64_t droppedSteps() const { return dropped_; }

private:
    void steps(int count);
    // The run is over: its trace and recording are closed, held input let go of.
    void finish();
    void releaseHeld();
    bool wantsMore() const;

    desktop::Options options_;
    bool fast_;
    std::unique_ptr<desktop::DesktopServices> services_;
    engine::DeferredAudioBackend* sound_ = nullptr; // the engine's audio backend until attached
    engine::GlesRenderer renderer_;
    std::unique_ptr<desktop::DriverHooks> driver_;
    desktop::FrameHooks hooks_;
    engine::DirectorInputSink sink_;
    engine::HeldKeys held_{sink_};
    WebKeys keys_;
    WebGamepads pads_{held_};
    engine::FrameLoop loop_{1000000, kMaxStepsPerFrame}; // microseconds
    std::map<int, engine::Vec2> touches_;
    std::uint64_t stepsRun_ = 0;
    std::uint64_t dropped_ = 0;
    bool launched_ = false;
    bool away_ = false;
    bool finished_ = false;
};

} // namespace web
