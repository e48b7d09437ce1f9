// The set-up rows of the options panel, the keyboard's driven by keys alone and the
// controller's by the controller alone: a key or button another control works is refused, back
// (or the other device) gives up the wait and leaves the panel open, the stick moves nothing
// while a box waits, the next one becomes jump's in place of the old and the panel says so for
// a while; the next run reads keys.json and settings.json and jumps on the new ones only; the
// resets put the defaults back.
#include "tests/hosts/desktop/window/WindowFixture.h"

#include "engine/platform/AudioEngine.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "engine/ui/Text.h"
#include "game/app/GameApplication.h"
#include "game/app/KeySetup.h"
#include "game/app/OptionsHost.h"
#include "game/menus/FocusRing.h"
#include "game/menus/OptionsScene.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;
using windowtest::Player;

constexpr const char* kMenu = "MainScene/0";
constexpr const char* kOptions = "MainScene/0+OptionsScene";
constexpr const char* kLevel = "GameScene";
constexpr const char* kHelp = "Press a box, then the new key or button; back cancels";

class KeySetupTest : public windowtest::WindowFixture {
protected:
    // The button the options panel's ring is on.
    static std::string focused() {
        std::string name;
        engine::Director::instance().runningScene()->forEachInDrawOrder([&](engine::Node* node) {
            auto* ring = dynamic_cast<FocusRing*>(node);
            if (ring && dynamic_cast<OptionsScene*>(ring->parent()) && ring->focused()) {
                name = ring->focused()->name();
            }
        });
        return name;
    }
    // Moves the ring with `steps` and checks where it ends.
    static void walk(Player& player, std::vector<Player::Act> steps, const std::string& to) {
        for (Player::Act& step : steps) {
            player.then(kOptions, std::move(step));
        }
        player.then(kOptions, [to](Player&) { EXPECT_EQ(focused(), to); });
    }
    // From the menu's Play into the options panel (the ring starts on music up).
    static void open(Player& player) {
        player.then(kMenu, Player::tap(SDLK_UP)).then(kMenu, Player::tap(SDLK_RETURN));
    }
    static std::string message() {
        const auto* text = dynamic_cast<const engine::ui::Text*>(
            desktop::InputScript::topmostShown("Text_KeysHelp"));
        return text ? text->getString() : "";
    }
    static Player::Act expect(std::string key, std::string button, std::string said = "") {
        return [=](Player&) {
            EXPECT_EQ(GameApplication::optionsHost()->keySetup()->keyOf("jump"), key);
            EXPECT_EQ(GameApplication::optionsHost()->buttonSetup()->keyOf("jump"), button);
            if (!said.empty()) {
                EXPECT_EQ(message(), said);
            }
        };
    }
    static int jumpsHeard() {
        const auto* audio = dynamic_cast<const engine::RecordingAudioBackend*>(
            engine::AudioEngine::instance().backend());
        if (!audio) {
            return -1;
        }
        int jumps = 0;
        for (const engine::AudioCall& call : audio->calls()) {
            jumps += call.file == "sound/jump.mp3";
        }
        return jumps;
    }
};

TEST_F(KeySetupTest, JumpOnANewKeyAndButtonIsKeptAndPlaysAndTheResetsPutTheDefaultsBack) {
    const std::string keys = path("data/keys.json");
    const std::string settings = path("data/settings.json");
    const auto down = Player::tap(SDLK_DOWN);
    const auto left = Player::tap(SDLK_LEFT);
    const auto press = Player::tap(SDLK_RETURN);
    const auto padPress = Player::tap(SDL_CONTROLLER_BUTTON_A);
    Player first;
    open(first);
    walk(first, {down, down, down, down, down, left, down, left, left}, "Button_Key_jump");
    first.then(kOptions, press)
        .then(kOptions, Player::tap(SDLK_a)) // left's: refused
        .then(kOptions, expect("W", "A", "A is already left; pick another key"))
        .then(kOptions, [&keys](Player&) { EXPECT_FALSE(std::filesystem::exists(keys)); })
        .then(kOptions, press)
        .then(kOptions, Player::tap(SDLK_ESCAPE)) // gives up the wait, not the panel
        .then(kOptions, press)
        .then(kOptions, Player::tap(SDLK_k))
        .then(kOptions, expect("K", "A", "K is now jump"));
    // The controller's box for jump, by the controller.
    walk(first, {Player::tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)}, "Button_Pad_jump");
    first.then(kOptions, padPress)
        .then(kOptions, Player::stick(SDL_CONTROLLER_AXIS_LEFTY, 30000)) // held down: nothing
        .then(kOptions,
              [](Player&) {
                  EXPECT_EQ(focused(), "Button_Pad_jump");
                  EXPECT_EQ(message(), "Press a button for jump (B cancels)");
              })
        .then(kOptions, Player::stick(SDL_CONTROLLER_AXIS_LEFTY, 0))
        .then(kOptions, Player::tap(SDL_CONTROLLER_BUTTON_START)) // pause's: refused
        .then(kOptions, expect("K", "A", "Start is already pause; pick another button"))
        .then(kOptions, padPress)
        .then(kOptions, Player::tap(SDL_CONTROLLER_BUTTON_B)) // back: gives up
        .then(kOptions, padPress)
        .then(kOptions, Player::tap(SDLK_x)) // a key gives up a button's wait
        .then(kOptions, expect("K", "A"))
        .then(kOptions, padPress)
        .then(kOptions, Player::tap(SDL_CONTROLLER_BUTTON_X))
        .then(kOptions, expect("K", "X", "X is now jump"));
    for (int wait = 0; wait < 25; ++wait) {
        first.then(kOptions, [](Player&) {}); // 200 steps, over 3 s: the help comes back
    }
    first.then(kOptions, expect("K", "X", kHelp)).then(kOptions, Player::tap(SDLK_ESCAPE));
    ASSERT_EQ(window({"--data-dir", path("data"), "--frames", "1200"}, first), 0);
    EXPECT_TRUE(first.done()) << first.report();
    EXPECT_THAT(windowtest::slurp(keys), ContainsRegex(R"("W": *"none",\s*"K": *"jump")"));
    EXPECT_THAT(windowtest::slurp(settings), HasSubstr(R"("controller":{"a":"none","x":"jump"})"));

    // W and A no longer jump; K and X do.
    Player second;
    std::vector<int> jumps;
    const auto count = [&jumps](Player&) { jumps.push_back(jumpsHeard()); };
    second.then(kLevel, count)
        .then(kLevel, Player::tap(SDLK_w))
        .then(kLevel, Player::tap(SDL_CONTROLLER_BUTTON_A))
        .then(kLevel, count)
        .then(kLevel, Player::tap(SDLK_k))
        .then(kLevel, count)
        .then(kLevel, Player::tap(SDL_CONTROLLER_BUTTON_X))
        .then(kLevel, count);
    // The trace records the sounds asked for.
    ASSERT_EQ(window({"--level", "1", "--data-dir", path("data"), "--frames", "400", "--trace",
                      path("trace.jsonl")},
                     second),
              0);
    EXPECT_TRUE(second.done()) << second.report();
    ASSERT_EQ(jumps.size(), 4U);
    EXPECT_EQ(jumps[1], jumps[0]);
    EXPECT_GT(jumps[2], jumps[1]);
    EXPECT_GT(jumps[3], jumps[2]);

    Player third;
    open(third);
    walk(third, {down, down, down, down, down, left, down, down}, "Button_KeysReset");
    third.then(kOptions, press).then(kOptions, [](Player&) {
        EXPECT_EQ(message(), "The keys are back to their defaults");
    });
    walk(third, {Player::tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)}, "Button_PadReset");
    // X works jump now, and so presses on the menus as A did.
    third.then(kOptions, Player::tap(SDL_CONTROLLER_BUTTON_X)).then(kOptions, expect("W", "A"));
    ASSERT_EQ(window({"--data-dir", path("data"), "--frames", "400"}, third), 0);
    EXPECT_TRUE(third.done()) << third.report();
    EXPECT_THAT(windowtest::slurp(keys), Not(HasSubstr("jump")));
    EXPECT_THAT(windowtest::slurp(settings), Not(HasSubstr("controller")));
}

} // namespace
