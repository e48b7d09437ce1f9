#pragma once

#include "hosts/desktop/FrameHook.h"

#include "engine/base/Geometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace desktop {

// Scripted input for a headless run, one command a line ("#" starts a comment):
//   <frame> press|release left|right|jump|pause   touch down / up on the control's button
//   <frame> cancel left|right|jump|pause          the control's touch is cancelled
//   <frame> key <code> down|up                    a raw engine key code
//   <frame> tap <widget name>                     touch down and up on the topmost shown
//                                                 widget of that name
//   <frame> background | foreground               the app's lifecycle hooks
//   <frame> resize <width> <height>               the frame takes that size, as a window
//                                                 resized by the player would
// A command is queued before the step of its frame, so the step sees it. Each control has its
// own touch id, so several can be held at once.
class InputScript : public FrameHook {
public:
    struct Command {
        enum class Kind { Press, Release, Cancel, Key, Tap, Background, Foreground, Resize };
        std::uint64_t frame = 0;
        Kind kind = Kind::Press;
        std::string target; // widget name for Press, Release, Cancel and Tap
        int touchId = 0;
        int keyCode = 0;
        bool down = false; // Key
        int width = 0;     // Resize
        int height = 0;
        int line = 0;
    };

    // Empty error on success; otherwise "FILE:LINE: what is wrong".
    [[nodiscard]] static bool parse(const std::string& text, const std::string& source,
                                    InputScript& out, std::string& error);
    [[nodiscard]] static bool load(const std::string& file, InputScript& out, std::string& error);

    const std::vector<Command>& commands() const { return commands_; }
    // What resizes the frame (the headless session's surface and view); without it a resize
    // command is reported and skipped.
    void setResizer(std::function<bool(int width, int height)> resizer) {
        resizer_ = std::move(resizer);
    }

    void beforeFrame(std::uint64_t frame) override;

    // The last node of that name in draw order whose ancestors are all shown, in the running
    // scene; nullptr when there is none.
    static engine::Node* topmostShown(const std::string& name);
    // The control ("left", "right", "jump", "pause") that the widget of that name is the
    // button of; "" for any other widget.
    static std::string controlOfWidget(const std::string& widgetName);

private:
    void apply(const Command& command);

    std::vector<Command> commands_; // in frame order, file order within a frame
    // Where each touch id last went down, for a release once its widget is gone.
    std::map<int, engine::Vec2> downAt_;
    std::size_t next_ = 0;
    std::string source_;
    std::function<bool(int width, int height)> resizer_;
};

} // namespace desktop
