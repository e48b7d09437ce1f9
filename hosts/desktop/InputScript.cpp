/*
 * Script text becomes a list of commands in frame order, which beforeFrame works through as the
 * run advances, handing those that are due to apply. That turns them into keys and touches queued
 * on the Director, calls on the application, or a call of the resizer. Widgets are looked up by
 * name only when their command runs, so a script holds no coordinates. next_ marks the place in
 * the list and moves only forward, while downAt_ remembers where each held control was touched.
 * The recorder uses the same name table and widget search, so both sides agree on what a control
 * is.
 */
#include "hosts/desktop/InputScript.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/KeyCode.h"
#include "engine/platform/ReadFile.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "hosts/desktop/WindowSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace desktop {

namespace {

// One row ties a script's word to the button's widget name and the touch that holds it. The table
// is read both ways: controlNamed goes from word to row, controlOfWidget from widget name to word.
struct Control {
    const char* name;
    const char* widget;
    int touchId;
};

// Touch ids 1 to 4 hold the controls; taps use their own id.
constexpr Control kControls[] = {
    {"left", "Button_Left", 1},
    {"right", "Button_Right", 2},
    {"jump", "Button_Jump", 3},
    {"pause", "Button_Pause", 4},
};
// Being none of the controls' ids, it lets a tap happen while left or right is held without
// lifting that touch. Taps can share it because each one begins and ends within one apply call.
constexpr int kTapTouchId = 9;
// The shipped replays are about 3 KB and a recorded hour of play under 1 MB; a script at
// this cap costs about 0.2 s and 30 MB to read and parse.
constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;

// The result points into the constant table, so it stays valid; null means the word is no control.
const Control* controlNamed(const std::string& name) {
    for (const Control& control : kControls) {
        if (name == control.name) {
            return &control;
        }
    }
    return nullptr;
}

bool wholeNumber(const std::string& word, long long& out) {
    // Twelve characters at most keep strtoll far from overflow. A lone "-" has to be refused by
    // name, since the digit search starts after the sign and finds nothing wrong. Negative numbers
    // pass, so callers check the range themselves.
    if (word.empty() || word.size() > 12 ||
        word.find_first_not_of("0123456789", word[0] == '-' ? 1 : 0) != std::string::npos ||
        word == "-") {
        return false;
    }
    out = std::strtoll(word.c_str(), nullptr, 10);
    return true;
}

std::vector<std::string> wordsOf(const std::string& line) {
    // Without a '#' find gives npos and substr keeps the whole line. "10 press left # run" yields
    // three words, and a line that is only a comment yields none.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// Fills the command from the words after the frame; an error text when they do not fit.
std::string readCommand(const std::vector<std::string>& w, InputScript::Command& c) {
    using Kind = InputScript::Command::Kind;
    // parse calls this with at least two words; w[0] is the frame, so the verb's own arguments
    // start at w[2].
    const std::string& verb = w[1];
    if (verb == "press" || verb == "release" || verb == "cancel") {
        const Control* control = w.size() == 3 ? controlNamed(w[2]) : nullptr;
        if (!control) {
            return verb + " wants one of left, right, jump, pause";
        }
        c.kind = verb == "press" ? Kind::Press : verb == "release" ? Kind::Release : Kind::Cancel;
        c.target = control->widget;
        c.touchId = control->touchId;
        return "";
    }
    if (verb == "key") {
        long long code = 0;
        // The size test comes first because the others index w[2] and w[3]. The upper bound also
        // makes the later cast to int lossless.
        if (w.size() != 4 || !wholeNumber(w[2], code) || code < 0 || code > 100000 ||
            (w[3] != "down" && w[3] != "up")) {
            return "key wants a key code and down or up";
        }
        c.kind = Kind::Key;
        c.keyCode = static_cast<int>(code);
        c.down = w[3] == "down";
        return "";
    }
    if (verb == "tap") {
        if (w.size() != 3) {
            return "tap wants one widget name";
        }
        c.kind = Kind::Tap;
        // The name can't be checked yet, as widgets exist only during the run; apply reports one
        // that is not shown.
        c.target = w[2];
        c.touchId = kTapTouchId;
        return "";
    }
    if (verb == "resize") {
        long long width = 0;
        long long height = 0;
        // The range is tested on the numbers as read, before they are narrowed to int.
        if (w.size() != 4 || !wholeNumber(w[2], width) || !wholeNumber(w[3], height) ||
            !WindowSettings::fits(width, height)) {
            return "resize wants a size " + WindowSettings::sizeRange();
        }
        c.kind = Kind::Resize;
        c.width = static_cast<int>(width);
        c.height = static_cast<int>(height);
        return "";
    }
    if ((verb == "background" || verb == "foreground") && w.size() == 2) {
        c.kind = verb == "background" ? Kind::Background : Kind::Foreground;
        return "";
    }
    return "unknown command \"" + verb + "\"";
}

bool readScriptFile(const std::string& file, std::string& text, std::string& error) {
    engine::FileRead read = engine::readFile(file, kMaxScriptBytes);
    if (!read) {
        error = file + ": " +
                (read.status == engine::FileRead::Status::Missing ? std::string("no such file")
                                                                  : read.why);
        return false;
    }
    text = std::move(read.bytes);
    return true;
}

} // namespace

bool InputScript::parse(const std::string& text, const std::string& source, InputScript& out,
                        std::string& error) {
    // Replaces everything out held, its place in the list and its resizer included, so a resizer
    // has to be set after parsing.
    out = InputScript();
    out.source_ = source;
    error.clear();
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so the number in a message matches the line in the
        // file.
        ++number;
        const std::vector<std::string> words = wordsOf(line);
        if (words.empty()) {
            continue;
        }
        Command command;
        command.line = number;
        long long frame = 0;
        std::string bad;
        if (!wholeNumber(words[0], frame) || frame < 0) {
            bad = "a line starts with its frame number, not \"" + words[0] + "\"";
        } else if (words.size() < 2) {
            bad = "a command follows the frame number";
        } else {
            bad = readCommand(words, command);
        }
        if (!bad.empty()) {
            // The first bad line ends the parse. out then still holds the commands before it, so
            // it is meant for use only after a true result.
            error = source + ":" + std::to_string(number) + ": " + bad;
            return false;
        }
        command.frame = static_cast<std::uint64_t>(frame);
        out.commands_.push_back(command);
    }
    // Lines may come in any frame order, but those of one frame must keep theirs: "30 tap A", "10
    // press left", "10 release left" run as press, release, tap. An unstable sort could put the
    // release first.
    std::stable_sort(out.commands_.begin(), out.commands_.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::load(const std::string& file, InputScript& out, std::string& error) {
    std::string text;
    return readScriptFile(file, text, error) && parse(text, file, out, error);
}

void InputScript::beforeFrame(std::uint64_t frame) {
    // With <= a command whose frame was passed over still runs at the next call. For commands at
    // 3, 5 and 5, a first call with 4 applies one and a call with 5 the other two.
    while (next_ < commands_.size() && commands_[next_].frame <= frame) {
        apply(commands_[next_]);
        ++next_;
    }
}

std::string InputScript::controlOfWidget(const std::string& widgetName) {
    for (const Control& control : kControls) {
        if (widgetName == control.widget) {
            return control.name;
        }
    }
    // An empty result means an ordinary widget, which the recorder writes as a tap.
    return "";
}

engine::Node* InputScript::topmostShown(const std::string& name) {
    engine::Scene* scene = engine::Director::instance().runningScene();
    engine::Node* found = nullptr;
    if (!scene) {
        return found;
    }
    scene->forEachInDrawOrder([&](engine::Node* node) {
        if (node->name() != name) {
            return;
        }
        // A node can be visible itself under a hidden parent, so the whole chain up to the root
        // has to be visible.
        for (const engine::Node* at = node; at; at = at->parent()) {
            if (!at->isVisible()) {
                return;
            }
        }
        // Later nodes are drawn over earlier ones, so overwriting leaves the topmost match at the
        // end.
        found = node;
    });
    return found;
}

void InputScript::apply(const Command& c) {
    engine::Director& director = engine::Director::instance();
    using Kind = Command::Kind;
    // Keys, resizes and app moves need no widget, so they are dealt with before the lookup below,
    // which would otherwise report a missing one.
    if (c.kind == Kind::Key) {
        director.queueKey(static_cast<engine::KeyCode>(c.keyCode), c.down);
        return;
    }
    if (c.kind == Kind::Resize) {
        // A resize that can't be done is reported on stderr and the run goes on with the next
        // command.
        if (!resizer_) {
            std::fprintf(stderr, "berry-run: %s:%d: frame %llu: no frame to resize here\n",
                         source_.c_str(), c.line, static_cast<unsigned long long>(c.frame));
        } else if (!resizer_(c.width, c.height)) {
            std::fprintf(stderr, "berry-run: %s:%d: frame %llu: cannot resize to %d x %d\n",
                         source_.c_str(), c.line, static_cast<unsigned long long>(c.frame), c.width,
                         c.height);
        }
        return;
    }
    if (c.kind == Kind::Background || c.kind == Kind::Foreground) {
        engine::Application* app = engine::Application::instance();
        if (c.kind == Kind::Background) {
            app->applicationDidEnterBackground();
        } else {
            app->applicationWillEnterForeground();
        }
        return;
    }
    // Looked up again for a release as well, so the touch is lifted at the button's present centre
    // even if it moved since the press.
    const engine::Node* widget = topmostShown(c.target);
    const bool lifting = c.kind == Kind::Release || c.kind == Kind::Cancel;
    // Suppose "press jump" put touch 3 down and the level then closed: "release jump" finds no
    // button, so touch 3 is lifted at the point stored at the press. Without this it would stay
    // down.
    if (!widget && lifting && downAt_.count(c.touchId)) {
        // The screen changed under a held control: the touch still has to come up.
        director.queueTouch(c.kind == Kind::Release ? engine::TouchKind::Ended
                                                    : engine::TouchKind::Cancelled,
                            c.touchId, downAt_[c.touchId]);
        downAt_.erase(c.touchId);
        return;
    }
    if (!widget) {
        std::fprintf(stderr, "berry-run: %s:%d: frame %llu: no shown widget \"%s\"\n",
                     source_.c_str(), c.line, static_cast<unsigned long long>(c.frame),
                     c.target.c_str());
        return;
    }
    const engine::Size size = widget->contentSize();
    // Half the content size is the centre in the widget's own coordinates; touches are queued in
    // world coordinates, hence the conversion.
    const engine::Vec2 centre =
        widget->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    switch (c.kind) {
    case Kind::Press:
        director.queueTouch(engine::TouchKind::Began, c.touchId, centre);
        // Kept until the release or cancel, in case the button is no longer shown by then.
        downAt_[c.touchId] = centre;
        break;
    case Kind::Release:
        director.queueTouch(engine::TouchKind::Ended, c.touchId, centre);
        downAt_.erase(c.touchId);
        break;
    case Kind::Cancel:
        director.queueTouch(engine::TouchKind::Cancelled, c.touchId, centre);
        downAt_.erase(c.touchId);
        break;
    case Kind::Tap:
        // Both halves are queued in one go, so no held point has to be remembered in downAt_.
        director.queueTouch(engine::TouchKind::Began, c.touchId, centre);
        director.queueTouch(engine::TouchKind::Ended, c.touchId, centre);
        break;
    default:
        break;
    }
}

} // namespace desktop
