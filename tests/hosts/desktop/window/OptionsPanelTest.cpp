// The options panel changed with keys alone in one run; the next run starts with every option
// as it was left, applied: the window full screen, the music quieter, the level's controls
// always shown, no pause when the window loses its focus. (Both runs share this process, whose
// music starts only once, so the music's volume is checked by the panel's own test.)
#include "tests/hosts/desktop/window/WindowFixture.h"

#include "tests/game/fixtures/ScreenBoxes.h"

#include "engine/platform/AudioEngine.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/app/GameApplication.h"
#include "game/app/OptionsHost.h"
#include "game/menus/FocusRing.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using windowtest::Hands;
using windowtest::Player;

constexpr const char* kMenu = "MainScene/0";
constexpr const char* kOptions = "MainScene/0+OptionsScene";
constexpr const char* kLevel = "GameScene";

class OptionsPanelTest : public windowtest::WindowFixture {};

TEST_F(OptionsPanelTest, EveryOptionIsAppliedAndKeptForTheNextRun) {
    const auto down = Player::tap(SDLK_DOWN);
    const auto press = Player::tap(SDLK_RETURN);
    Player first;
    first
        .then(kMenu, Player::tap(SDLK_UP)) // play -> options
        .then(kMenu, press)
        .then(kOptions, Player::tap(SDLK_LEFT)) // music up -> down
        .then(kOptions, press)                  // music 90 %
        .then(kOptions, down)
        .then(kOptions, press) // effects 90 %
        .then(kOptions, down)
        .then(kOptions, press) // full screen
        .then(kOptions, down)
        .then(kOptions, press) // no pause on leaving
        .then(kOptions, down)
        .then(kOptions, press) // controls always shown
        .then(kOptions, Player::tap(SDLK_ESCAPE))
        .then(kMenu, [](Player&) {
            EXPECT_TRUE(SDL_GetWindowFlags(SDL_GetWindowFromID(1)) & SDL_WINDOW_FULLSCREEN_DESKTOP);
        });
    ASSERT_EQ(window({"--data-dir", path("data"), "--frames", "400"}, first), 0);
    EXPECT_TRUE(first.done()) << first.report();
    EXPECT_THAT(windowtest::slurp(path("data/settings.json")),
                ::testing::HasSubstr(R"("fullScreen":true,"musicVolume":90,"effectsVolume":90,)"
                                     R"("pauseOnFocusLoss":false,"showTouchControls":true})"));

    Player second;
    bool checked = false;
    second.then(kLevel, Player::tap(SDLK_w))
        .then(kLevel,
              [](Player&) {
                  Hands::focus(false); // no step runs while it is away: it comes back at once
                  Hands::focus(true);
              })
        .then(kLevel, [&checked](Player&) {
            const PlayerOptions options = GameApplication::optionsHost()->options();
            EXPECT_EQ(options.musicVolume, 90);
            EXPECT_EQ(options.effectsVolume, 90);
            EXPECT_TRUE(SDL_GetWindowFlags(SDL_GetWindowFromID(1)) & SDL_WINDOW_FULLSCREEN_DESKTOP);
            // The hero's jump sounded at the effects volume chosen.
            const auto* audio = dynamic_cast<const engine::RecordingAudioBackend*>(
                engine::AudioEngine::instance().backend());
            ASSERT_NE(audio, nullptr);
            int jumps = 0;
            for (const engine::AudioCall& call : audio->calls()) {
                if (call.file == "sound/jump.mp3") {
                    ++jumps;
                    EXPECT_FLOAT_EQ(call.volume, 0.9f);
                }
            }
            EXPECT_GT(jumps, 0);
            // A key was used, yet the controls show; and leaving opened no pause panel (the
            // screen is still the bare level).
            const engine::Node* jump = desktop::InputScript::topmostShown("Button_Jump");
            ASSERT_NE(jump, nullptr);
            EXPECT_GT(jump->opacity(), 0);
            checked = true;
        });
    ASSERT_EQ(window({"--level", "1", "--data-dir", path("data"), "--frames", "200", "--trace",
                      path("trace.jsonl")},
                     second),
              0);
    EXPECT_TRUE(second.done()) << second.report();
    EXPECT_TRUE(checked);
    EXPECT_THAT(second.screens(), ::testing::Not(::testing::Contains("GameScene+OverScene:Pause")));
}

// On a 20:9 window the panel, key rows and all, is drawn small enough to show whole, and the
// ring walks down to its last box, which a press works.
TEST_F(OptionsPanelTest, OnAShortWindowTheRingReachesTheLowestRowAndPressesIt) {
    const auto ring = [] {
        FocusRing* last = nullptr; // the panel's, drawn over the menu's
        engine::Director::instance().runningScene()->forEachInDrawOrder([&](engine::Node* node) {
            last = dynamic_cast<FocusRing*>(node) ? dynamic_cast<FocusRing*>(node) : last;
        });
        return last;
    };
    std::string lowest;
    std::string said;
    Player player;
    player.then(kMenu, Player::tap(SDLK_UP)).then(kMenu, Player::tap(SDLK_RETURN));
    player.then(kOptions, [&ring](Player&) {
        const engine::Rect visible = engine::Director::instance().view()->visibleRect();
        for (const engine::ui::Widget* button : ring()->buttons()) {
            EXPECT_TRUE(screenboxes::inside(screenboxes::box(button), visible))
                << button->name() << " cut off";
        }
    });
    for (int row = 0; row < 7; ++row) {
        player.then(kOptions, Player::tap(SDLK_DOWN));
    }
    player.then(kOptions, [&](Player& p) {
        lowest = ring()->focused()->name();
        Player::tap(SDLK_RETURN)(p);
    });
    player.then(kOptions, [&said](Player&) {
        said = dynamic_cast<engine::ui::Text*>(desktop::InputScript::topmostShown("Text_KeysHelp"))
                   ->getString();
    });
    ASSERT_EQ(
        window({"--data-dir", path("data"), "--window-size", "915x412", "--frames", "300"}, player),
        0);
    EXPECT_TRUE(player.done()) << player.report();
    EXPECT_EQ(lowest, "Button_PadReset");
    EXPECT_EQ(said, "The buttons are back to their defaults");
}

} // namespace
