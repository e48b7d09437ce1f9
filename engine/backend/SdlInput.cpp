/*
 * Passes SDL events on to an InputSink as touches and pointer moves, and to HeldKeys as key
 * presses and releases. handle() sorts events by type and leaves those it does not know to the
 * controllers. What is down is remembered here, so that duplicate or stray events are dropped and
 * releaseAll() can cancel each touch where it was last seen. setWindowSize() has to come before
 * touches are placed, since it supplies their scale.
 */
#include "engine/backend/SdlInput.h"

#include <utility>

namespace engine {

// The controllers are given held_, so it has to be constructed, and therefore declared, before
// them.
SdlInput::SdlInput(InputSink& sink, KeyMap keys)
    : sink_(sink), keys_(std::move(keys)), held_(sink), controllers_(held_) {}

void SdlInput::setWindowSize(int windowW, int windowH, int outputW, int outputH) {
    // A window without size would divide by zero; the last good scale stays. A window 800 wide
    // with 1600 output pixels gives 2, so a mouse at 100 lands at 200.
    if (windowW > 0 && windowH > 0) {
        pixelsPerUnitX_ = static_cast<float>(outputW) / static_cast<float>(windowW);
        pixelsPerUnitY_ = static_cast<float>(outputH) / static_cast<float>(windowH);
    }
    outputW_ = static_cast<float>(outputW);
    outputH_ = static_cast<float>(outputH);
}

bool SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(event.key);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        mouseButton(event.button);
        return true;
    case SDL_MOUSEMOTION:
        mouseMotion(event.motion);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        finger(event.tfinger, event.type);
        return true;
    default:
        return controllers_.handle(event);
    }
}

void SdlInput::key(const SDL_KeyboardEvent& event) {
    if (event.repeat) {
        return;
    }
    const KeyCode code = keys_.lookup(event.keysym.sym);
    if (event.type == SDL_KEYDOWN) {
        held_.press(code);
    } else {
        held_.release(code);
    }
}

void SdlInput::mouseButton(const SDL_MouseButtonEvent& event) {
    // Touches already arrive as finger events; SDL's mouse copies of them are dropped.
    if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT) {
        return;
    }
    mouseAt_ = Vec2(static_cast<float>(event.x) * pixelsPerUnitX_,
                    static_cast<float>(event.y) * pixelsPerUnitY_);
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // A second press, or a release with no press before it, such as the one following
    // releaseAll(), is not passed on.
    if (down == mouseDown_) {
        return;
    }
    mouseDown_ = down;
    sink_.touch(down ? TouchKind::Began : TouchKind::Ended, 0, mouseAt_);
}

void SdlInput::mouseMotion(const SDL_MouseMotionEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    if (!mouseDown_) {
        // SDL reports a still pointer as a move when it enters the window (a window over the
        // game closing, say): only a real move means the player took the mouse.
        if (event.xrel != 0 || event.yrel != 0) {
            sink_.pointerMoved();
        }
        return;
    }
    mouseAt_ = Vec2(static_cast<float>(event.x) * pixelsPerUnitX_,
                    static_cast<float>(event.y) * pixelsPerUnitY_);
    sink_.touch(TouchKind::Moved, 0, mouseAt_);
}

int SdlInput::freeTouchId() const {
    // The smallest number not in use, from 1 because 0 is the mouse. With fingers 1 and 2 down and
    // 1 lifted, the next finger is 1 again.
    for (int id = 1;; ++id) {
        bool taken = false;
        for (const auto& [finger, held] : fingers_) {
            taken = taken || held.id == id;
        }
        if (!taken) {
            return id;
        }
    }
}

void SdlInput::finger(const SDL_TouchFingerEvent& event, Uint32 type) {
    // Finger positions are fractions of the window.
    const Vec2 at(event.x * outputW_, event.y * outputH_);
    auto it = fingers_.find(event.fingerId);
    if (type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) {
            return;
        }
        const int id = freeTouchId();
        fingers_.emplace(event.fingerId, Finger{id, at});
        sink_.touch(TouchKind::Began, id, at);
        return;
    }
    // A finger cancelled by releaseAll() may still move or lift; it counts again from its next
    // press.
    if (it == fingers_.end()) {
        return;
    }
    const int id = it->second.id;
    if (type == SDL_FINGERMOTION) {
        it->second.at = at;
        sink_.touch(TouchKind::Moved, id, at);
    } else {
        fingers_.erase(it);
        sink_.touch(TouchKind::Ended, id, at);
    }
}

void SdlInput::releaseAll() {
    controllers_.releaseAll();
    held_.releaseAll();
    if (mouseDown_) {
        mouseDown_ = false;
        sink_.touch(TouchKind::Cancelled, 0, mouseAt_);
    }
    // Emptied before the sink is told, so that a call back into this object finds nothing down and
    // cannot disturb the loop.
    std::map<SDL_FingerID, Finger> fingers;
    fingers.swap(fingers_);
    for (const auto& [finger, held] : fingers) {
        sink_.touch(TouchKind::Cancelled, held.id, held.at);
    }
}

} // namespace engine
