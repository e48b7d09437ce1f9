#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Touch.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace engine {
class AudioBackend;
class DeferredAudioBackend;
class GlesRenderer;
} // namespace engine

namespace android_host {

// What the host should do after a step.
struct FrameResult {
    // False once the game has ended (gameEnded): the activity finishes.
    bool running = true;
    // Above zero when no step was due yet: wait this long, then call step again, so every
    // display refresh steps the game.
    std::int64_t waitNanos = 0;
    // The steps made a frame that shows something new: the surface should ask for a
    // picture (drawFrame). Nothing new, and the surface keeps the one it shows.
    bool draw = false;
};

// The phone host's glue between the activity's callbacks and the engine, free of any
// Android or JNI header. Every call comes on the one thread that owns the GL context, which
// is the engine's main thread. Surface pixels have their origin top left, y down.
class AndroidBridge {
public:
    static constexpr int kMaxStepsPerFrame = 4;
    // The surface's frame times are nanoseconds of a monotonic clock.
    static constexpr std::int64_t kNanosPerSecond = 1000000000;

    // `renderer` (not owned) draws the frames; nullptr draws nothing.
    explicit AndroidBridge(engine::GlesRenderer* renderer) : renderer_(renderer) {}

    // The sound is opened by `open` once the first frame is on the surface (asking for a
    // phone's media player should not hold the first picture back); until then `sound`, the
    // engine's audio backend (not owned), keeps the music asked for and drops effects.
    void deferSound(engine::DeferredAudioBackend* sound,
                    std::function<std::unique_ptr<engine::AudioBackend>()> open);

    // A new GL context exists: what the old one held is gone.
    void surfaceCreated();
    // The surface's size in pixels. The first call launches the application.
    void surfaceChanged(int width, int height);
    // Steps the game at its fixed step over `nowNanos` (a monotonic clock), once per display
    // refresh; the last step's frame is kept for drawFrame when it shows something new.
    FrameResult step(std::int64_t nowNanos);
    // Draws the kept frame, or the scene as it stands when it changed since: the surface's
    // render callback, which it makes when asked and of its own accord (a new surface).
    void drawFrame();

    // A pointer went down, moved, went up or was cancelled. Moves and ends of a pointer that
    // is not down are dropped, as is everything before launch.
    void touch(engine::TouchKind kind, int pointerId, float x, float y);
    void backKey(bool pressed);

    // The activity left or regained the foreground: the application's hooks, once each way.
    // Pointers and the back key still held when it leaves are let go of. Once the game has
    // ended both do nothing.
    void pause();
    void resume();
    // The game has ended (its host bridge's notice): step answers that the activity
    // finishes, and nothing is stepped or hooked any more.
    void gameEnded() { ended_ = true; }

    bool isLaunched() const { return launched_; }
    bool isPaused() const { return paused_; }

private:
    void releaseHeld();

    engine::GlesRenderer* renderer_;
    engine::DeferredAudioBackend* sound_ = nullptr;
    std::function<std::unique_ptr<engine::AudioBackend>()> openSound_;
    bool drawn_ = false; // a frame was drawn, and shown once drawFrame returned
    engine::FrameLoop loop_{kNanosPerSecond, kMaxStepsPerFrame};
    // Pointers down, at their last position.
    std::map<int, engine::Vec2> held_;
    bool backHeld_ = false;
    bool launched_ = false;
    bool paused_ = false;
    bool ended_ = false;
};

} // namespace android_host
