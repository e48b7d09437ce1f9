#include "hosts/desktop/InputRecorder.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/app/ControlMap.h"
#include "game/app/GameApplication.h"
#include "game/app/HostApi.h"
#include "hosts/desktop/InputScript.h"
#include "hosts/desktop/WindowSettings.h"

#include <algorithm>
#include <string>
#include <utility>

namespace desktop {

namespace {

// The keys the level screen treats as its buttons.
const char* buttonOfKey(engine::KeyCode code) {
    switch (ControlMap::inLevel(code)) {
    case Control::Left:
        return "Button_Left";
    case Control::Right:
        return "Button_Right";
    case Control::Jump:
        return "Button_Jump";
    default:
        return nullptr;
    }
}

bool shownInTree(const engine::Node* node) {
    // A node's own flag is not enough, because a hidden parent hides everything below it; the walk
    // therefore goes up to the root.
    for (; node; node = node->parent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// Whether a touch on the centre of `widget` reaches it: no touch-taking widget drawn above it
// covers that point.
bool reachable(engine::Node* widget) {
    const engine::Size size = widget->contentSize();
    // The centre matters because that is where InputScript::apply() puts the replayed touch.
    const engine::Vec2 centre =
        widget->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    bool above = false;
    bool covered = false;
    // Later nodes are drawn on top, so only those visited after the widget can cover it. A running
    // scene is required, which keyDown() makes sure of by asking levelRunning() first.
    engine::Director::instance().runningScene()->forEachInDrawOrder([&](engine::Node* node) {
        if (node == widget) {
            above = true;
            return;
        }
        auto* other = dynamic_cast<engine::ui::Widget*>(node);
        covered = covered || (above && other && other->isTouchEnabled() && other->isEnabled() &&
                              shownInTree(other) && other->hitTest(centre));
    });
    return !covered;
}

} // namespace

InputRecorder::InputRecorder(OutputFile& out, std::string replay)
    : out_(out), replay_(std::move(replay)) {}

InputRecorder::~InputRecorder() {
    // Without this the dispatcher would go on calling a destroyed object. If the launch never
    // came, nothing was registered.
    if (observing_) {
        engine::Director::instance().eventDispatcher()->setInputObserver(nullptr);
    }
    // afterFrame() has already moved the number on by one: a run whose last frame was 599 writes
    // 600, the value to give to --frames.
    comment("frames: " + std::to_string(frame_));
}

void InputRecorder::beforeLaunch() {
    // A window that opened at another size than the design's: the replay's frame starts so.
    const engine::Size design = GameApplication::kDesignSize;
    // The size has to be known by now, through a frameResized() call before the launch, which only
    // stores it.
    if (width_ != static_cast<int>(design.width) || height_ != static_cast<int>(design.height)) {
        replay_ += " --window-size " + std::to_string(width_) + "x" + std::to_string(height_);
    }
    comment("Berry Run input recording. Played again by:");
    comment("  " + replay_ + " --input THIS_FILE --frames N");
    comment("with N from the last line, and --data-dir a copy of the data folder as it was when");
    comment("the recording started.");
    engine::Director::instance().eventDispatcher()->setInputObserver(this);
    observing_ = true;
}

void InputRecorder::frameResized(int width, int height) {
    // A window dragged smaller (or spread larger) than a script's frame may be is kept at the
    // nearest size a replay takes: one line out of range and the whole recording is refused.
    width = std::clamp(width, WindowSettings::kMinWidth, WindowSettings::kMaxWidth);
    height = std::clamp(height, WindowSettings::kMinHeight, WindowSettings::kMaxHeight);
    if (observing_ && (width != width_ || height != height_)) {
        write("resize " + std::to_string(width) + " " + std::to_string(height));
    }
    width_ = width;
    height_ = height;
}

void InputRecorder::appMoved(bool toBackground) {
    write(toBackground ? "background" : "foreground");
}

void InputRecorder::write(const std::string& command) {
    // Line by line, so a run that crashes still leaves what led up to it.
    out_.write(std::to_string(frame_) + " " + command + "\n");
    out_.flush();
}

void InputRecorder::comment(const std::string& text) {
    out_.write("# " + text + "\n");
    out_.flush();
}

void InputRecorder::keyDelivered(engine::KeyCode code, bool pressed) {
    if (pressed) {
        keyDown(code);
    } else {
        keyUp(code);
    }
}

void InputRecorder::keyDown(engine::KeyCode code) {
    keyControls_.erase(code);
    const char* button = buttonOfKey(code);
    if (button && HostApi::isLevelRunning()) {
        const std::string control = InputScript::controlOfWidget(button);
        engine::Node* widget = InputScript::topmostShown(button);
        if (widget && !controls_.count(control) && reachable(widget)) {
            controls_[control] = widget;
            keyControls_[code] = control;
            write("press " + control);
            return;
        }
    }
    write("key " + std::to_string(static_cast<int>(code)) + " down");
}

void InputRecorder::keyUp(engine::KeyCode code) {
    const auto as = keyControls_.find(code);
    // What was written at key down decides the form of key up, not the screen that is showing now.
    if (as != keyControls_.end()) {
        // Copied because erasing the entry invalidates the iterator.
        const std::string control = as->second;
        keyControls_.erase(as);
        const auto held = controls_.find(control);
        // Once the level has been replaced the key reaches the new screen, which the replayed
        // touch, held on the old button, would not.
        const bool same = held != controls_.end() && held->second->isRunning();
        // The control is freed in either case, so that a later press of it can be recorded.
        controls_.erase(control);
        if (same) {
            write("release " + control);
            return;
        }
    }
    write("key " + std::to_string(static_cast<int>(code)) + " up");
}

void InputRecorder::touchDelivered(engine::TouchKind kind, const engine::Touch& touch,
                                   engine::Node* claimer) {
    if (kind == engine::TouchKind::Began) {
        touchBegan(touch, claimer);
        return;
    }
    const auto found = touches_.find(touch.id());
    // Moves are left out, since a script has no command for them. A touch without an entry was
    // refused in touchBegan(), so its end is ignored too.
    if (kind == engine::TouchKind::Moved || found == touches_.end()) {
        return;
    }
    // The copy keeps the widget alive after the entry is erased, even if its screen has gone
    // meanwhile.
    const Held held = found->second;
    touches_.erase(found);
    // The widget's own rule: lifted inside its box is an end, anywhere else a cancel.
    const auto* widget = static_cast<const engine::ui::Widget*>(held.widget.get());
    const bool inside = kind == engine::TouchKind::Ended && widget->hitTest(touch.location());
    // A tap is written whole when it is lifted, so one that was cancelled or slid off leaves no
    // line. A control's press is already in the file and must be closed by release or cancel.
    if (held.control.empty()) {
        if (inside) {
            write("tap " + widget->name());
        }
        return;
    }
    controls_.erase(held.control);
    write((inside ? "release " : "cancel ") + held.control);
}

void InputRecorder::touchBegan(const engine::Touch& touch, engine::Node* claimer) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(claimer);
    // The claimer must not be null, as its name is read before the result of the cast is tested.
    const std::string name = claimer->name();
    if (!widget || name.empty()) {
        comment("frame " + std::to_string(frame_) +
                ": a touch on something without a widget name, not recorded");
        return;
    }
    const std::string control = InputScript::controlOfWidget(name);
    if (control.empty()) {
        touches_[touch.id()] = Held{"", widget};
        return;
    }
    // Each control has a single touch id in the script, so a second finger on it cannot be
    // expressed.
    if (controls_.count(control)) {
        comment("frame " + std::to_string(frame_) + ": " + control +
                " is held already; this touch on it is not recorded");
        return;
    }
    // Two entries for one touch: controls_ blocks a key or another finger from the same control,
    // and touches_ finds it again when this finger lifts.
    controls_[control] = widget;
    touches_[touch.id()] = Held{control, widget};
    write("press " + control);
}

} // namespace desktop
