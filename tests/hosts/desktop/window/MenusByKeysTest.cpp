// Every screen played through with keys alone, and with a controller alone: menus, a level,
// pause and resume, both level-end panels, the rate and exit dialogs, the options panel from the
// menu and from the pause panel, to the end of the app.
#include "tests/hosts/desktop/window/WindowFixture.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "game/menus/FocusRing.h"

namespace {

using windowtest::Player;
using WindowFixture = windowtest::WindowFixture;

constexpr const char* kLevel = "GameScene";
constexpr const char* kPause = "GameScene+OverScene:Pause";
constexpr const char* kComplete = "GameScene+OverScene:Complete";
constexpr const char* kRate = "GameScene+OverScene:Complete+RateScene";
constexpr const char* kFailed = "GameScene+OverScene:Failed";
constexpr const char* kMenu = "MainScene/0";
constexpr const char* kLevelSelect = "MainScene/1";
constexpr const char* kExit = "MainScene/0+ExitScene";
constexpr const char* kMenuOptions = "MainScene/0+OptionsScene";
constexpr const char* kPauseOptions = "GameScene+OverScene:Pause+OptionsScene";

// The controls of one way of playing.
struct Hands {
    Player::Act left, right, up, down, press, back, pause;
    Player::Act runRight, stopRight, runLeft, stopLeft;
};

// The same round whatever the hands: a level (a flat map with a hole at its left end) at
// once, its pause panel's menu button, the menu and back into the level, pause and resume,
// the level completed (the rate dialog, due at the third panel, closed by back), the next
// level failed, back to the menu, the exit dialog left by back and by its yes button.
void playRound(Player& player, const Hands& hands) {
    player.then(kLevel, hands.pause)
        .then(kPause, hands.left) // resume -> restart
        .then(kPause, hands.left) // -> menu
        .then(kPause, hands.press)
        .then(kLevelSelect, hands.back)
        .then(kMenu, hands.up) // play -> options
        .then(kMenu, hands.press)
        .then(kMenuOptions, hands.left) // music up -> down
        .then(kMenuOptions, hands.press)
        .then(kMenuOptions, hands.back)
        .then(kMenu, hands.down)         // -> play
        .then(kMenu, hands.press)        // play
        .then(kLevelSelect, hands.press) // level 1, the one last played
        .then(kLevel, hands.pause)
        .then(kPause, hands.down) // resume -> options
        .then(kPause, hands.press)
        .then(kPauseOptions, hands.down) // music up -> effects up
        .then(kPauseOptions, hands.press)
        .then(kPauseOptions, hands.back)
        .then(kPause, hands.back) // resume
        .then(kLevel, hands.runRight)
        .then(kRate, Player::all({hands.stopRight, hands.back}))
        .then(kComplete, hands.press) // next
        .then(kLevel, hands.runLeft)
        .then(kFailed, Player::all({hands.stopLeft, hands.back}))
        .then(kLevelSelect, hands.back)
        .then(kMenu, hands.back)
        .then(kExit, hands.back) // stay
        .then(kMenu, hands.back)
        .then(kExit, hands.down) // close -> the third button
        .then(kExit, hands.left) // -> yes
        .then(kExit, hands.press);
}

class RoundTest : public WindowFixture {
protected:
    void playWith(const Hands& hands) {
        const std::string map = path("flat.tmx");
        std::ofstream(map) << windowtest::flatMap(7, {1, 2, 3, 4});
        std::filesystem::create_directories(path("data"));
        std::ofstream(path("data/prefs.json")) << R"({"show_rate":1})";
        Player player;
        playRound(player, hands);
        constexpr int kFrames = 3000;
        ASSERT_EQ(
            window({"--map", map, "--data-dir", path("data"), "--frames", std::to_string(kFrames)},
                   player),
            0);
        EXPECT_TRUE(player.done()) << player.report();
        // Yes ended the app before the frames ran out.
        EXPECT_LT(player.lastFrame() + 1, static_cast<std::uint64_t>(kFrames)) << player.report();
        EXPECT_THAT(player.screens(),
                    ::testing::IsSupersetOf({kPause, kLevelSelect, kMenu, kRate, kComplete, kFailed,
                                             kExit, kMenuOptions, kPauseOptions}));
        // What the options panels were asked for is kept: music down a step from the menu's,
        // effects already at the top from the pause panel's.
        EXPECT_THAT(windowtest::slurp(path("data/settings.json")),
                    ::testing::HasSubstr(R"("musicVolume":90,"effectsVolume":100)"));
    }
};

TEST_F(RoundTest, KeysAlone) {
    playWith({Player::tap(SDLK_LEFT), Player::tap(SDLK_d), Player::tap(SDLK_w), Player::tap(SDLK_s),
              Player::tap(SDLK_RETURN), Player::tap(SDLK_ESCAPE), Player::tap(SDLK_ESCAPE),
              Player::hold(SDLK_d, true), Player::hold(SDLK_d, false),
              Player::hold(SDLK_LEFT, true), Player::hold(SDLK_LEFT, false)});
}

TEST_F(RoundTest, ControllerAlone) {
    playWith({Player::tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
              Player::tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
              Player::tap(SDL_CONTROLLER_BUTTON_DPAD_UP),
              Player::tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN), Player::tap(SDL_CONTROLLER_BUTTON_A),
              Player::tap(SDL_CONTROLLER_BUTTON_B), Player::tap(SDL_CONTROLLER_BUTTON_START),
              Player::stick(SDL_CONTROLLER_AXIS_LEFTX, 32767),
              Player::stick(SDL_CONTROLLER_AXIS_LEFTX, 0),
              Player::hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true),
              Player::hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false)});
}

// The ring shows from the first key on, hides when the mouse moves (not for a pointer that
// only enters the window) or clicks, and comes back with the next key.
TEST_F(WindowFixture, TheRingFollowsKeysAndHidesForTheMouse) {
    windowtest::Hands hands;
    std::vector<bool> shown;
    const auto look = [&shown] {
        FocusRing* ring = nullptr;
        engine::Director::instance().runningScene()->forEachInDrawOrder(
            [&](engine::Node* node) { ring = ring ? ring : dynamic_cast<FocusRing*>(node); });
        ASSERT_NE(ring, nullptr);
        shown.push_back(ring->isShown());
    };
    const auto mouseMove = [](int by) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = 100;
        event.motion.y = 100;
        event.motion.xrel = by;
        SDL_PushEvent(&event);
    };
    hands.at(10, look);
    hands.press(10, SDLK_LSHIFT); // any key: nothing moves, the ring shows
    hands.at(14, look);
    hands.at(14, [&] { mouseMove(4); });
    hands.at(16, look);
    hands.press(16, SDLK_DOWN);
    // The pointer entering the window where it stood (a window over the game closed).
    hands.at(18, [&] { mouseMove(0); });
    hands.at(20, look);
    hands.at(20, [] { windowtest::Hands::mouse("Button_Sound", true, -400); });
    hands.at(21, [] { windowtest::Hands::mouse("Button_Sound", false, -400); });
    hands.at(24, look);
    ASSERT_EQ(window({"--data-dir", path("data"), "--frames", "30"}, hands), 0);
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false}));
}

} // namespace

namespace {

// Keys on the menus count as keys in use: the level they lead to opens with its on-screen
// controls clear, and the first click brings them back; the controller likewise.
TEST_F(RoundTest, TheLevelsControlsFollowTheLastDeviceUsedOnTheMenus) {
    const auto jumpOpacity = [] {
        const engine::Node* jump = desktop::InputScript::topmostShown("Button_Jump");
        return jump ? jump->opacity() : -1;
    };
    for (const bool controller : {false, true}) {
        SCOPED_TRACE(controller ? "controller" : "keys");
        const auto press =
            controller ? Player::tap(SDL_CONTROLLER_BUTTON_A) : Player::tap(SDLK_RETURN);
        std::vector<int> seen;
        const auto look = [&](Player&) { seen.push_back(jumpOpacity()); };
        Player player;
        player.then(kMenu, press)
            .then(kLevelSelect, press)
            .then(kLevel, look)
            .then(kLevel,
                  [](Player& p) {
                      windowtest::Hands::mouse("Text_Level", true);
                      p.afterNext([] { windowtest::Hands::mouse("Text_Level", false); });
                  })
            .then(kLevel, look);
        ASSERT_EQ(
            window({"--data-dir", path(controller ? "pad" : "keys"), "--frames", "200"}, player),
            0);
        EXPECT_TRUE(player.done()) << player.report();
        EXPECT_EQ(seen, (std::vector<int>{0, 220}));
    }
}

} // namespace
