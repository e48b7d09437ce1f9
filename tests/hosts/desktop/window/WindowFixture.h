#pragma once
// What the window tests share: hands that push synthetic SDL events between steps, the
// test's own step clock, and the window or berry-run itself run with them.
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/app/ScreenSnapshot.h"
#include "game/menus/OverSceneType.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/FrameHook.h"
#include "hosts/desktop/InputScript.h"
#include "hosts/desktop/Options.h"
#include "hosts/desktop/StepClock.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace windowtest {

// Pushes SDL events after the steps it is given, as the player's hands would between frames.
class Hands : public desktop::FrameHook {
public:
    void at(std::uint64_t frame, std::function<void()> act) { acts_[frame].push_back(act); }
    void afterFrame(std::uint64_t frame) override {
        for (const auto& act : acts_[frame]) {
            act();
        }
    }

    static void key(SDL_Keycode code, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = code;
        SDL_PushEvent(&event);
    }
    // The left button on the centre of the topmost shown widget of that name, or `offset`
    // window pixels to its right.
    static void mouse(const std::string& widget, bool down, int offset = 0) {
        const engine::Node* node = desktop::InputScript::topmostShown(widget);
        ASSERT_NE(node, nullptr) << widget;
        const engine::Size size = node->contentSize();
        const engine::Vec2 at =
            node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        // The window opens at the design size: one pixel per design pixel, y down.
        const engine::Size frame = engine::Director::instance().view()->frameSize();
        ASSERT_EQ(frame, engine::Size(960, 540));
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<int>(at.x) + offset;
        event.button.y = static_cast<int>(frame.height - at.y);
        SDL_PushEvent(&event);
    }
    // A key pressed after step `frame` and let go of after the next.
    void press(std::uint64_t frame, SDL_Keycode code) {
        at(frame, [code] { key(code, true); });
        at(frame + 1, [code] { key(code, false); });
    }
    // A controller's button the same way; `pad` is the controller's instance id, which needs
    // no device: the game takes the events as they come.
    void press(std::uint64_t frame, SDL_GameControllerButton button, SDL_JoystickID pad = 0) {
        at(frame, [=] { padButton(button, true, pad); });
        at(frame + 1, [=] { padButton(button, false, pad); });
    }
    static void padButton(SDL_GameControllerButton button, bool down, SDL_JoystickID pad = 0) {
        SDL_Event event{};
        event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.which = pad;
        event.cbutton.button = static_cast<Uint8>(button);
        event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }
    static void padStick(SDL_GameControllerAxis axis, Sint16 value, SDL_JoystickID pad = 0) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.which = pad;
        event.caxis.axis = static_cast<Uint8>(axis);
        event.caxis.value = value;
        SDL_PushEvent(&event);
    }
    static void focus(bool gained) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&event);
    }

private:
    std::map<std::uint64_t, std::vector<std::function<void()>>> acts_;
};

// The test's own time: it moves only while the window waits for its next step, by what the
// window asks for, so exactly one step falls due per wait and the events pushed after a step
// are polled before the next, however slow the machine is.
class StepCounter : public desktop::StepClock {
public:
    std::int64_t ticksPerSecond() const override { return 6000; }
    std::int64_t now() override { return ticks_; }
    void wait(std::int64_t ticks) override { ticks_ += ticks; }

private:
    std::int64_t ticks_ = 0;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An OverScene's panel by the name of its kind, "" while none shows.
inline std::string overSceneKindName(int kind) {
    switch (static_cast<OverSceneType>(kind)) {
    case OverSceneType::Complete:
        return "Complete";
    case OverSceneType::Failed:
        return "Failed";
    case OverSceneType::Pause:
        return "Pause";
    }
    return "";
}

// The screen on show, with the panel or dialogs over it, as the game's snapshot has it:
// "MainScene/0" (the menu), "MainScene/1+ExitScene", "GameScene+OverScene:Pause+RateScene".
inline std::string screenNow() {
    const ScreenSnapshot snapshot = ScreenSnapshot::take();
    if (snapshot.scene == "Scene") {
        return ""; // a scene with no screen yet
    }
    std::string out = snapshot.scene;
    if (snapshot.menuPanel) {
        out += "/" + std::to_string(*snapshot.menuPanel);
    }
    for (const ScreenSnapshot::Overlay& overlay : snapshot.overlays) {
        out += "+" + overlay.className;
        if (overlay.kind) {
            out += ":" + overSceneKindName(*overlay.kind);
        }
    }
    return out;
}

// Plays as a player does: each move waits until the screen is the one it names (screenNow),
// lets kSettle steps pass as a player's eyes would, then acts, pushing SDL events after the
// step. Keeps every screen it saw, in order.
class Player : public desktop::FrameHook {
public:
    using Act = std::function<void(Player&)>;
    static constexpr std::uint64_t kSettle = 8;

    Player& then(const std::string& screen, Act act) {
        moves_.push_back({screen, std::move(act)});
        return *this;
    }
    // A key or a controller button pressed, and let go of after the next step.
    static Act tap(SDL_Keycode code) {
        return [code](Player& player) {
            Hands::key(code, true);
            player.afterNext([code] { Hands::key(code, false); });
        };
    }
    static Act tap(SDL_GameControllerButton button) {
        return [button](Player& player) {
            Hands::padButton(button, true);
            player.afterNext([button] { Hands::padButton(button, false); });
        };
    }
    // A key or button held down (true) or let go of.
    static Act hold(SDL_Keycode code, bool down) {
        return [=](Player&) { Hands::key(code, down); };
    }
    static Act hold(SDL_GameControllerButton button, bool down) {
        return [=](Player&) { Hands::padButton(button, down); };
    }
    static Act stick(SDL_GameControllerAxis axis, Sint16 value) {
        return [=](Player&) { Hands::padStick(axis, value); };
    }
    // Several acts after one step, in order.
    static Act all(std::vector<Act> acts) {
        return [acts](Player& player) {
            for (const Act& act : acts) {
                act(player);
            }
        };
    }

    void afterNext(std::function<void()> act) { later_.push_back(std::move(act)); }

    void afterFrame(std::uint64_t frame) override {
        std::vector<std::function<void()>> due;
        due.swap(later_);
        for (const auto& act : due) {
            act();
        }
        lastFrame_ = frame;
        const std::string now = screenNow();
        if (screens_.empty() || screens_.back() != now) {
            screens_.push_back(now);
            shownSince_ = frame;
        }
        if (next_ < moves_.size() && moves_[next_].screen == now &&
            frame >= shownSince_ + kSettle && frame >= actedAt_ + kSettle) {
            actedAt_ = frame;
            moves_[next_++].act(*this);
        }
    }

    bool done() const { return next_ == moves_.size(); }
    std::uint64_t lastFrame() const { return lastFrame_; }
    // For failure messages: the move waited for, and the screens seen.
    std::string report() const {
        std::string out = done() ? "all moves made" : "waiting for " + moves_[next_].screen;
        out += "; seen:";
        for (const std::string& screen : screens_) {
            out += " " + screen;
        }
        return out;
    }
    const std::vector<std::string>& screens() const { return screens_; }

private:
    struct Move {
        std::string screen;
        Act act;
    };
    std::vector<Move> moves_;
    std::size_t next_ = 0;
    std::vector<std::function<void()>> later_;
    std::vector<std::string> screens_;
    std::uint64_t shownSince_ = 0;
    std::uint64_t actedAt_ = 0;
    std::uint64_t lastFrame_ = 0;
};

// A map of the end-to-end tests whose tileset image is found wherever the copy is written;
// the hero starts in column `heroColumn`, and the columns in `holes` have no ground.
inline std::string flatMap(int heroColumn, const std::vector<int>& holes = {}) {
    std::string map = slurp(BERRY_SOURCE_DIR "/tests/e2e/maps/flat.tmx");
    const std::string image = "../../../assets/res/map/tiles.png";
    map.replace(map.find(image), image.size(), BERRY_SOURCE_DIR "/assets/res/map/tiles.png");
    std::string row(40, ',');
    for (int column = 0; column < 20; ++column) {
        row[2 * column] = column == heroColumn ? '7' : '0';
    }
    map.replace(map.find("0,7,0,0"), row.size(), row);
    for (const int column : holes) {
        // Both ground rows follow the hero's row, 40 characters and a line break each.
        for (std::size_t at = map.find(row) + row.size() + 1;
             at < map.size() && map.compare(at, 2, "1,") == 0; at += 41) {
            map[at + 2 * static_cast<std::size_t>(column)] = '0';
        }
    }
    return map;
}

class WindowFixture : public ::testing::Test {
protected:
    // The window run in this process with the hands' events; its exit code.
    // `clock` is a StepCounter of the test's own when given.
    int window(const std::vector<std::string>& args, desktop::FrameHook& hands,
               desktop::StepClock* clock = nullptr) {
        std::string error;
        const desktop::Options options = desktop::Options::parse(args, error);
        EXPECT_EQ(error, "");
        StepCounter counter;
        return desktop::DesktopHost::run(options,
                                         {BERRY_SOURCE_DIR "/assets", BERRY_BINARY_DIR "/staged"},
                                         {&hands}, clock ? clock : &counter);
    }
    // berry-run itself, headless, in another process.
    int headless(const std::string& args) {
        const std::string command = "'" + std::string(BERRY_RUN) + "' --headless " + args + " >'" +
                                    dir_.path() + "/out' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string path(const std::string& name) const { return dir_.path() + "/" + name; }

    testsupport::TempDir dir_;
};

} // namespace windowtest
