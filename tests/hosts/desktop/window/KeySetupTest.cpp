// The keys' rows of the options panel driven by keys alone: a key another control works is
// refused, Escape gives up the wait and leaves the panel open, the next key becomes jump's;
// the next run reads keys.json and jumps on it; reset puts the defaults back.
#include "tests/hosts/desktop/window/WindowFixture.h"

#include "engine/platform/AudioEngine.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "game/app/GameApplication.h"
#include "game/app/KeySetup.h"
#include "game/app/OptionsHost.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using windowtest::Player;

constexpr const char* kMenu = "MainScene/0";
constexpr const char* kOptions = "MainScene/0+OptionsScene";
constexpr const char* kLevel = "GameScene";

class KeySetupTest : public windowtest::WindowFixture {
protected:
    // From the menu's Play to the options panel's right key box (the ring starts on music up
    // and goes down its column of rows).
    static void toTheRightKey(Player& player) {
        player.then(kMenu, Player::tap(SDLK_UP)).then(kMenu, Player::tap(SDLK_RETURN));
        for (int i = 0; i < 5; ++i) {
            player.then(kOptions, Player::tap(SDLK_DOWN));
        }
    }
    static std::string jumpKey() {
        return GameApplication::optionsHost()->keySetup()->keyOf("jump");
    }
};

TEST_F(KeySetupTest, JumpReboundOnAFreeKeyIsKeptAndPlaysAndResetPutsItBack) {
    const std::string keys = path("data/keys.json");
    const auto press = Player::tap(SDLK_RETURN);
    Player first;
    toTheRightKey(first);
    first
        .then(kOptions, Player::tap(SDLK_DOWN)) // pause's key
        .then(kOptions, Player::tap(SDLK_LEFT)) // jump's key
        .then(kOptions, press)
        .then(kOptions, Player::tap(SDLK_a)) // left's: refused
        .then(kOptions,
              [&keys](Player&) {
                  EXPECT_FALSE(std::filesystem::exists(keys));
                  EXPECT_EQ(jumpKey(), "W");
              })
        .then(kOptions, press)
        .then(kOptions, Player::tap(SDLK_ESCAPE)) // gives up the wait, not the panel
        .then(kOptions, press)
        .then(kOptions, Player::tap(SDLK_k))
        .then(kOptions, [](Player&) { EXPECT_EQ(jumpKey(), "K"); })
        .then(kOptions, Player::tap(SDLK_ESCAPE));
    ASSERT_EQ(window({"--data-dir", path("data"), "--frames", "400"}, first), 0);
    EXPECT_TRUE(first.done()) << first.report();
    EXPECT_THAT(first.screens(), ::testing::Contains(kOptions));
    EXPECT_THAT(windowtest::slurp(keys), ::testing::ContainsRegex(R"("K": *"jump")"));

    // The trace records the sounds asked for.
    Player second;
    int jumps = 0;
    second.then(kLevel, Player::tap(SDLK_k)).then(kLevel, [&jumps](Player&) {
        const auto* audio = dynamic_cast<const engine::RecordingAudioBackend*>(
            engine::AudioEngine::instance().backend());
        ASSERT_NE(audio, nullptr);
        for (const engine::AudioCall& call : audio->calls()) {
            jumps += call.file == "sound/jump.mp3";
        }
    });
    ASSERT_EQ(window({"--level", "1", "--data-dir", path("data"), "--frames", "200", "--trace",
                      path("trace.jsonl")},
                     second),
              0);
    EXPECT_TRUE(second.done()) << second.report();
    EXPECT_GT(jumps, 0);

    Player third;
    toTheRightKey(third);
    third
        .then(kOptions, Player::tap(SDLK_DOWN)) // pause's key
        .then(kOptions, Player::tap(SDLK_DOWN)) // reset
        .then(kOptions, press)
        .then(kOptions, [](Player&) { EXPECT_EQ(jumpKey(), "W"); });
    ASSERT_EQ(window({"--data-dir", path("data"), "--frames", "300"}, third), 0);
    EXPECT_TRUE(third.done()) << third.report();
    EXPECT_THAT(windowtest::slurp(keys), ::testing::Not(::testing::HasSubstr("jump")));
}

} // namespace
