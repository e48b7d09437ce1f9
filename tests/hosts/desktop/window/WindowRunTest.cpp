// The window host played as a player would, with synthetic SDL events under the dummy video
// driver: its own program, so the game runs in it from a fresh process's state.
#include "hosts/desktop/WindowSettings.h"
#include "tests/hosts/desktop/window/WindowFixture.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using windowtest::flatMap;
using windowtest::Hands;
using windowtest::slurp;
using WindowRunTest = windowtest::WindowFixture;

// Trace lines without what belongs to the machine: the data folder's path and the launch's
// configuration download, whose failure arrives when the resolver answers (a window, which
// has no address, says so instead).
std::vector<std::string> traceLines(const std::string& path, const std::string& dataDir) {
    static const std::string download =
        R"re(\{"log":"(?:response code: -?\d+|response failed|error buffer: (?:[^"\\]|\\.)*|no configuration address: [^"]*)"\})re";
    static const std::regex events(download + "," + "|," + download + "|" + download);
    std::vector<std::string> lines;
    std::istringstream in(slurp(path));
    for (std::string line; std::getline(in, line);) {
        for (std::size_t at; !dataDir.empty() && (at = line.find(dataDir)) != std::string::npos;) {
            line.replace(at, dataDir.size(), "$DATA/");
        }
        lines.push_back(std::regex_replace(line, events, ""));
    }
    return lines;
}

// A run played in the window with keys, mouse clicks on the level's buttons and the panel's,
// the window losing focus and the back key, recorded; the recording played headless gives the
// same trace, frame by frame.
TEST_F(WindowRunTest, ARecordedWindowRunPlaysTheSameHeadless) {
    Hands hands;
    hands.at(10, [] { Hands::key(SDLK_d, true); });
    hands.at(40, [] { Hands::mouse("Button_Jump", true); });
    hands.at(45, [] { Hands::mouse("Button_Jump", false); });
    hands.at(70, [] { Hands::key(SDLK_SPACE, true); });
    hands.at(74, [] { Hands::key(SDLK_SPACE, false); });
    hands.at(100, [] { Hands::key(SDLK_d, false); });
    hands.at(110, [] { Hands::mouse("Button_Pause", true); });
    hands.at(113, [] { Hands::mouse("Button_Pause", false); });
    hands.at(130, [] { Hands::key(SDLK_LEFT, true); }); // under the pause panel
    hands.at(150, [] { Hands::mouse("Button_Resume", true); });
    hands.at(152, [] { Hands::mouse("Button_Resume", false); });
    hands.at(170, [] { Hands::key(SDLK_LEFT, false); });
    hands.at(180, [] { Hands::key(SDLK_RIGHT, true); });
    hands.at(190, [] {
        Hands::focus(false); // lets go of the held key, then sends the app to the background
        Hands::focus(true);
    });
    hands.at(200, [] { Hands::key(SDLK_ESCAPE, true); });
    hands.at(202, [] { Hands::key(SDLK_ESCAPE, false); });
    hands.at(220, [] { Hands::key(SDLK_ESCAPE, true); });
    hands.at(222, [] { Hands::key(SDLK_ESCAPE, false); });
    hands.at(230, [] { Hands::key(SDLK_ESCAPE, true); });
    hands.at(232, [] { Hands::key(SDLK_ESCAPE, false); });
    hands.at(240, [] { Hands::mouse("Button_Right", true); });
    hands.at(250, [] { Hands::mouse("Button_Right", false, 200); }); // lifted off the button
    hands.at(260, [] { SDL_SetWindowSize(SDL_GetWindowFromID(1), 1024, 768); });
    const std::string frames = "300";
    ASSERT_EQ(window({"--level", "1", "--frames", frames, "--record", path("run.txt"), "--trace",
                      path("window.jsonl"), "--data-dir", path("window")},
                     hands),
              0);

    // Events pushed after a step reach the game in the next one.
    const std::string recording = slurp(path("run.txt"));
    for (const char* line :
         {"\n11 press right\n", "\n41 press jump\n", "\n46 release jump\n", "\n71 press jump\n",
          "\n75 release jump\n", "\n101 release right\n", "\n114 release pause\n",
          "\n153 tap Button_Resume\n", "\n181 press right\n", "\n191 background\n",
          "\n191 foreground\n", "\n191 release right\n", "\n201 key 6 down\n", "\n203 key 6 up\n",
          "\n241 press right\n", "\n251 cancel right\n", "\n261 resize 1024 768\n",
          "# frames: 300\n"}) {
        EXPECT_THAT(recording, HasSubstr(line));
    }
    // The left arrow went down under the pause panel, which a replayed touch would not reach.
    EXPECT_THAT(recording, HasSubstr("\n131 key 15 down\n"));
    EXPECT_THAT(recording, HasSubstr("\n171 key 15 up\n"));

    ASSERT_EQ(headless("--level 1 --frames " + frames + " --input '" + path("run.txt") +
                       "' --trace '" + path("headless.jsonl") + "' --data-dir '" +
                       path("headless") + "'"),
              0)
        << slurp(path("out"));
    const std::vector<std::string> played = traceLines(path("window.jsonl"), path("window/"));
    const std::vector<std::string> replayed = traceLines(path("headless.jsonl"), path("headless/"));
    ASSERT_EQ(played.size(), 300u);
    ASSERT_EQ(replayed.size(), played.size());
    for (std::size_t frame = 0; frame < played.size(); ++frame) {
        ASSERT_EQ(replayed[frame], played[frame]) << "frame " << frame;
    }
    // Losing the focus paused the level: the first Escape after it resumed.
    EXPECT_THAT(played[191], HasSubstr(R"("overlays":[{"class":"OverScene","kind":3}])"));
    EXPECT_THAT(played[203], HasSubstr(R"("overlays":[])")); // back acts as it is let go
}

// A window dragged smaller than a script's frame may be (nothing stops it without a window
// manager) is recorded at the smallest frame, so the recording still plays.
TEST_F(WindowRunTest, ARecordingOfAWindowDraggedTooSmallStillPlays) {
    Hands hands;
    hands.at(10, [] { SDL_SetWindowSize(SDL_GetWindowFromID(1), 150, 60); });
    hands.at(20, [] { SDL_SetWindowSize(SDL_GetWindowFromID(1), 640, 360); });
    ASSERT_EQ(window({"--level", "1", "--frames", "30", "--record", path("run.txt"), "--data-dir",
                      path("window")},
                     hands),
              0);
    const std::string recording = slurp(path("run.txt"));
    EXPECT_THAT(recording, HasSubstr("\n11 resize 200 120\n"));
    EXPECT_THAT(recording, HasSubstr("\n21 resize 640 360\n"));
    EXPECT_EQ(headless("--level 1 --frames 30 --input '" + path("run.txt") + "' --data-dir '" +
                       path("headless") + "'"),
              0)
        << slurp(path("out"));
}

double heroX(const std::string& traceLine) {
    std::smatch found;
    return std::regex_search(traceLine, found, std::regex(R"("hero":\{"x":([-0-9.e]+))"))
               ? std::stod(found[1])
               : -1;
}

// Menus walked with keys and a controller are recorded as key lines and played back the
// same: the replay reaches the same screens on the same frames.
TEST_F(WindowRunTest, MenusWalkedByKeysPlayTheSameHeadless) {
    windowtest::Player player;
    player
        .then("MainScene/0", windowtest::Player::tap(SDLK_RIGHT)) // play -> sound
        .then("MainScene/0", windowtest::Player::tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT))
        .then("MainScene/0", windowtest::Player::tap(SDLK_SPACE))
        .then("MainScene/1", windowtest::Player::tap(SDL_CONTROLLER_BUTTON_A))
        .then("GameScene", windowtest::Player::tap(SDL_CONTROLLER_BUTTON_START))
        .then("GameScene+OverScene:Pause", windowtest::Player::tap(SDLK_RETURN));
    const std::string frames = "200";
    ASSERT_EQ(window({"--frames", frames, "--record", path("run.txt"), "--trace",
                      path("window.jsonl"), "--data-dir", path("window")},
                     player),
              0);
    ASSERT_TRUE(player.done()) << player.report();
    const std::string recording = slurp(path("run.txt"));
    for (const char* line : {" key 16 down\n", " key 313 down\n", " key 39 down\n",
                             " key 300 down\n", " key 306 down\n", " key 10 down\n"}) {
        EXPECT_THAT(recording, HasSubstr(line));
    }
    ASSERT_EQ(headless("--frames " + frames + " --input '" + path("run.txt") + "' --trace '" +
                       path("headless.jsonl") + "' --data-dir '" + path("headless") + "'"),
              0)
        << slurp(path("out"));
    const std::vector<std::string> played = traceLines(path("window.jsonl"), path("window/"));
    const std::vector<std::string> replayed = traceLines(path("headless.jsonl"), path("headless/"));
    ASSERT_EQ(replayed.size(), played.size());
    for (std::size_t frame = 0; frame < played.size(); ++frame) {
        ASSERT_EQ(replayed[frame], played[frame]) << "frame " << frame;
    }
}

// F5 plays the edited map at once; a map saved broken is reported and the level goes on.
TEST_F(WindowRunTest, F5ReloadsTheLevelsMapAndKeepsTheLevelWhenItCannot) {
    const std::string map = path("try.tmx");
    std::ofstream(map) << flatMap(1);
    const auto f5 = [] {
        Hands::key(SDLK_F5, true);
        Hands::key(SDLK_F5, false);
    };
    Hands hands;
    hands.at(20, [&] {
        std::ofstream(map) << flatMap(5);
        f5();
    });
    hands.at(60, [&] {
        std::ofstream(map) << "<map version=\"1.8\" orientation=\"orth";
        f5();
    });
    ASSERT_EQ(window({"--map", map, "--frames", "90", "--trace", path("trace.jsonl")}, hands), 0);
    const std::vector<std::string> trace = traceLines(path("trace.jsonl"), "");
    ASSERT_EQ(trace.size(), 90u);
    // The new level screen takes over in the step after the key.
    EXPECT_THAT(trace[21], HasSubstr("F5: level 1 restarted"));
    EXPECT_THAT(trace[21], HasSubstr(R"({"scene":"GameScene"})"));
    EXPECT_NEAR(heroX(trace[22]) - heroX(trace[20]), 4 * 64, 1);
    EXPECT_THAT(trace[61], HasSubstr("F5: the map cannot be reloaded"));
    for (std::size_t frame = 22; frame < trace.size(); ++frame) {
        EXPECT_THAT(trace[frame], Not(HasSubstr(R"({"scene":)"))) << frame;
        EXPECT_THAT(trace[frame], HasSubstr(R"("scene":"GameScene")")) << frame;
    }
    EXPECT_NEAR(heroX(trace[89]), heroX(trace[22]), 1);
}

// A map alone is played at once, and on a data folder of its own: the player's stays as it was.
TEST_F(WindowRunTest, AMapAlonePlaysAtOnceOnAFreshDataFolder) {
    const std::string map = path("try.tmx");
    std::ofstream(map) << flatMap(1);
    const std::string home = "XDG_DATA_HOME='" + path("home") + "' HOME='" + path("home") + "' ";
    ASSERT_EQ(std::system(("mkdir -p '" + path("home") + "'").c_str()), 0);
    const std::string command = home + "'" + std::string(BERRY_RUN) +
                                "' --headless --frames 30 --map '" + map + "' --trace '" +
                                path("trace.jsonl") + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::string> trace = traceLines(path("trace.jsonl"), "");
    ASSERT_EQ(trace.size(), 30u);
    EXPECT_THAT(trace[0], HasSubstr(R"("scene":"GameScene")"));
    EXPECT_THAT(trace[0], HasSubstr(R"("level":1)"));
    EXPECT_FALSE(std::filesystem::exists(path("home") + "/berry-run"));
}

// F11 twice puts the window back at its own size, laid out for it, and that size is the one
// kept: a window manager that never answers the switch left SDL reporting the display's.
TEST_F(WindowRunTest, LeavingFullScreenLaysOutAndKeepsTheWindowsOwnSize) {
    Hands hands;
    std::vector<engine::Size> frames;
    const auto frameNow = [&frames] {
        frames.push_back(engine::Director::instance().view()->frameSize());
    };
    hands.press(5, SDLK_F11);
    hands.at(10, frameNow);
    hands.press(15, SDLK_F11);
    hands.at(20, frameNow);
    ASSERT_EQ(
        window({"--window-size", "800x500", "--frames", "30", "--data-dir", path("data")}, hands),
        0);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NE(frames[0], engine::Size(800, 500)) << "full screen";
    EXPECT_EQ(frames[1], engine::Size(800, 500));
    const desktop::WindowSettings kept = desktop::WindowSettings::load(path("data") + "/");
    EXPECT_EQ(kept.width, 800);
    EXPECT_EQ(kept.height, 500);
    EXPECT_FALSE(kept.fullScreen);
}

} // namespace
