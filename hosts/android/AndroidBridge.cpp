/*
 * Turns the callbacks of the activity and its surface into calls on the engine. The first usable
 * surface size builds the view and launches the application; steps, pictures, touches and the back
 * key do nothing before that. A step advances the game and says whether a picture is wanted,
 * drawFrame makes it, and the step after the first picture opens the sound. The launched, paused,
 * ended and held-input state is shared, and decides which calls get through.
 */
#include "hosts/android/AndroidBridge.h"

#include "engine/backend/gles/GlesRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/DeferredAudioBackend.h"

namespace android_host {

void AndroidBridge::deferSound(engine::DeferredAudioBackend* sound,
                               std::function<std::unique_ptr<engine::AudioBackend>()> open) {
    sound_ = sound;
    openSound_ = std::move(open);
}

void AndroidBridge::surfaceCreated() {
    if (renderer_) {
        renderer_->contextCreated();
    }
    engine::Director::instance().requestRedraw();
}

void AndroidBridge::surfaceChanged(int width, int height) {
    // An empty size is ignored, so the launch waits for a surface that has an area.
    if (width <= 0 || height <= 0) {
        return;
    }
    engine::Director& director = engine::Director::instance();
    const engine::Size frame(static_cast<float>(width), static_cast<float>(height));
    if (director.view()) {
        // A rotation or a new window size: the screens are fitted to it again.
        director.resizeFrame(frame);
    } else {
        director.setView(engine::View::create("Berry Run", frame));
    }
    if (renderer_) {
        renderer_->setOutputSize(width, height);
        director.setRenderer(renderer_);
    }
    // Several steps may run per drawn frame; only the last is drawn, and only when it shows
    // something new, in the surface's own callback (drawFrame).
    director.setRenderEveryFrame(false);
    director.setDrawOnlyChanges(true);
    director.setDrawLater(true);
    director.requestRedraw();
    // Launched last, once the view and renderer are set; later calls only refit the screen.
    if (!launched_) {
        launched_ = true;
        engine::Application::instance()->applicationDidFinishLaunching();
    }
}

FrameResult AndroidBridge::step(std::int64_t nowNanos) {
    engine::Director& director = engine::Director::instance();
    if (ended_) {
        return {false, 0};
    }
    // drawn_ is set by drawFrame, so this runs one step after the first picture at the earliest,
    // even while paused.
    if (drawn_ && sound_ && !sound_->attached()) {
        sound_->attach(openSound_ ? openSound_() : nullptr);
    }
    if (!launched_ || paused_ || !director.isAnimating()) {
        loop_.reset();
        return {};
    }
    const int steps = loop_.stepsDue(nowNanos);
    if (steps == 0) {
        return {true, loop_.ticksUntilNextStep()};
    }
    // With no step run there is no new frame to ask about.
    const bool draw = engine::FrameLoop::run(steps) > 0 && director.lastFrameDrawn();
    // ended_ is read again because a step may itself have ended the game through gameEnded.
    return {!ended_, 0, draw};
}

void AndroidBridge::drawFrame() {
    if (!launched_) {
        return;
    }
    engine::Director::instance().drawFrame();
    drawn_ = true;
}

void AndroidBridge::touch(engine::TouchKind kind, int pointerId, float x, float y) {
    if (!launched_) {
        return;
    }
    const engine::Vec2 pixel(x, y);
    if (kind == engine::TouchKind::Began) {
        held_[pointerId] = pixel;
    } else {
        // Only a held pointer may move or end. After a pause has cancelled pointer 3, its late
        // lift finds no entry and is dropped.
        auto found = held_.find(pointerId);
        if (found == held_.end()) {
            return;
        }
        if (kind == engine::TouchKind::Moved) {
            found->second = pixel;
        } else {
            held_.erase(found);
        }
    }
    engine::Director::instance().queueTouchFromWindow(kind, pointerId, pixel);
}

void AndroidBridge::backKey(bool pressed) {
    // Repeats of the same state are dropped, as is the release that follows a pause, which already
    // sent one.
    if (!launched_ || pressed == backHeld_) {
        return;
    }
    backHeld_ = pressed;
    engine::Director::instance().queueKey(engine::KeyCode::Back, pressed);
}

void AndroidBridge::pause() {
    // The activity's closing pause after the exit dialog ended the game is no trip to the
    // background: the game is over, and analytics has had its last call.
    if (paused_ || ended_) {
        return;
    }
    paused_ = true;
    loop_.reset();
    if (launched_) {
        // Held input is let go of before the application hears that it is in the background.
        releaseHeld();
        engine::Application::instance()->applicationDidEnterBackground();
    }
}

void AndroidBridge::resume() {
    if (!paused_ || ended_) {
        return;
    }
    paused_ = false;
    if (launched_) {
        engine::Application::instance()->applicationWillEnterForeground();
    }
}

void AndroidBridge::releaseHeld() {
    engine::Director& director = engine::Director::instance();
    for (const auto& [id, pixel] : held_) {
        director.queueTouchFromWindow(engine::TouchKind::Cancelled, id, pixel);
    }
    held_.clear();
    if (backHeld_) {
        backHeld_ = false;
        director.queueKey(engine::KeyCode::Back, false);
    }
}

} // namespace android_host
