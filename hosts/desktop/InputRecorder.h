#pragma once

#include "engine/base/Ref.h"
#include "engine/core/InputObserver.h"
#include "engine/scene/Node.h"
#include "hosts/desktop/FrameHook.h"
#include "hosts/desktop/OutputFile.h"

#include <cstdint>
#include <map>
#include <string>

namespace desktop {

// --record: writes what the player does as an input script that a headless run plays back
// (berry-run --headless --input FILE), each command at the frame whose step received it.
// The level's four controls become press/release/cancel of left, right, jump and pause, from
// their buttons or from the keys that work them (ControlMap::inLevel), so long as the button would
// take the replayed touch (not covered by a panel, not already held); every other key is a raw key
// code, a touch lifted on a named widget a tap, the app's moves background and foreground, and the
// window's resizes resize (its first size goes to the replay's --window-size). What a script cannot
// say is written as a comment.
class InputRecorder : public FrameHook, public engine::InputObserver {
public:
    // `replay`: the command line that plays the recording again, up to its --input; it goes
    // into the first lines (comments) at the launch. `out` stays the caller's.
    InputRecorder(OutputFile& out, std::string replay);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void beforeLaunch() override;
    void beforeFrame(std::uint64_t frame) override { frame_ = frame; }
    void afterFrame(std::uint64_t frame) override { frame_ = frame + 1; }
    void appMoved(bool toBackground) override;
    void frameResized(int width, int height) override;

    void keyDelivered(engine::KeyCode code, bool pressed) override;
    void touchDelivered(engine::TouchKind kind, const engine::Touch& touch,
                        engine::Node* claimer) override;

private:
    // A touch on a widget: a control's button, or a widget to tap.
    struct Held {
        std::string control; // "" for a tap
        engine::RefPtr<engine::Node> widget;
    };

    void write(const std::string& command);
    void comment(const std::string& text);
    void keyDown(engine::KeyCode code);
    void keyUp(engine::KeyCode code);
    void touchBegan(const engine::Touch& touch, engine::Node* claimer);

    OutputFile& out_;
    std::string replay_;
    std::uint64_t frame_ = 0;
    bool observing_ = false;
    int width_ = 0; // the frame's size as the script has it
    int height_ = 0;
    // Control -> the button its replayed touch holds.
    std::map<std::string, engine::RefPtr<engine::Node>> controls_;
    // Keys written as a control's press, with that control.
    std::map<engine::KeyCode, std::string> keyControls_;
    // Touch id -> what it holds.
    std::map<int, Held> touches_;
};

} // namespace desktop
