// berry-run played through input scripts, judged by its trace lines and its data directory.
#include "tests/game/services/ConfigServer.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so a
// missing prefs.json shows up as a text that is not found, not as an error of its own.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One frame's trace line.
struct Frame {
    std::string scene;
    std::vector<std::string> overlays; // "ExitScene", "OverScene 3", ...
    // Stays -1 when the trace line has no "panel" member, which keeps such a frame apart from the
    // panels 0 and 1 that the tests look for.
    int panel = -1;
    std::vector<int> hostCodes;
    std::vector<std::string> analytics; // "event rate", "end"
};

class MenuScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(BERRY_BINARY_DIR "/hosts/desktop/berry-run"))
            << "these tests run the berry-run program: build it first";
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and dir_ takes
        // the name only after the call. Each test gets a folder of its own.
        std::string pattern = (fs::temp_directory_path() / "berry-menu-run-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir_ = pattern;
        // Made before any run because some tests put files such as ad.json into it ahead of the
        // launch.
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs berry-run headless on the script, from the test's folder; the trace is parsed
    // into frames_.
    int play(const std::string& script, const std::string& args,
             const std::string& configUrl = "https://127.0.0.1:9/",
             const std::string& dataDir = "data") {
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before the program starts.
        std::ofstream(dir_ / "input.txt") << script;
        // The cd makes a relative dataDir resolve under dir_, while the input, trace and output
        // paths are absolute. The args stay unquoted so that the shell splits them into separate
        // flags; the paths and the address are quoted and count as one word each.
        const std::string command =
            "cd '" + dir_.string() + "' && '" BERRY_BINARY_DIR "/hosts/desktop/berry-run' " +
            "--headless " + args + " --config-url '" + configUrl + "' --data-dir '" + dataDir +
            "' --input '" + (dir_ / "input.txt").string() + "' --trace '" +
            (dir_ / "trace.jsonl").string() + "' >'" + (dir_ / "out").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // Read whatever the exit code was. A failed assertion in there only leaves readTrace, so
        // play still returns its status to the caller.
        readTrace();
        // system() gives a wait status, not an exit code. WEXITSTATUS means something only after a
        // normal exit; otherwise -1 is returned, which is no valid exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string output() const { return slurp(dir_ / "out"); }
    // Looks in the default "data" folder only; a test that plays with another dataDir has to read
    // its prefs.json itself.
    std::string prefs() const { return slurp(dir_ / "data" / "prefs.json"); }

    // How many times an overlay appeared (frames where it is up and was not the frame before).
    int openings(const std::string& overlay) const {
        // Counts rising edges: an overlay up in frames 21 to 30 and again in 41 to 44 gives 2,
        // however long it stays. One that is up in the very first frame counts too, since before
        // starts as false. The name must match whole, kind included, as in "OverScene 3".
        int count = 0;
        bool before = false;
        for (const Frame& frame : frames_) {
            bool now = false;
            for (const std::string& o : frame.overlays) {
                now = now || o == overlay;
            }
            count += now && !before;
            before = now;
        }
        return count;
    }

    fs::path dir_;
    // One entry per trace line of the latest play, in order, so frames_[60] is the state after the
    // script lines of frame 60 have acted. The next play replaces them all.
    std::vector<Frame> frames_;

private:
    // A function of its own returning void, because a fatal assertion can only return from such a
    // function. With no trace file frames_ stays empty, so tests check the exit code before they
    // index it.
    void readTrace() {
        frames_.clear();
        std::ifstream in(dir_ / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            rapidjson::Document d;
            d.Parse(line.c_str());
            ASSERT_TRUE(d.IsObject()) << line;
            Frame frame;
            // "scene", "overlays" and "events" are taken as present on every line, since rapidjson
            // asserts on a missing member. "kind" and "panel" are optional and are looked up with
            // HasMember first.
            frame.scene = d["scene"].GetString();
            for (const auto& overlay : d["overlays"].GetArray()) {
                std::string name = overlay["class"].GetString();
                // Kind 3 of OverScene becomes "OverScene 3"; an overlay without a kind keeps its
                // bare class name, as "ExitScene" does.
                if (overlay.HasMember("kind")) {
                    name += " " + std::to_string(overlay["kind"].GetInt());
                }
                frame.overlays.push_back(name);
            }
            if (d.HasMember("panel")) {
                frame.panel = d["panel"].GetInt();
            }
            for (const auto& event : d["events"].GetArray()) {
                if (event.HasMember("host")) {
                    frame.hostCodes.push_back(event["code"].GetInt());
                } else if (event.HasMember("analytics")) {
                    std::string call = event["analytics"].GetString();
                    // Keeps just the first argument, and only if it is a string: a call "event"
                    // with args ["rate"] becomes "event rate". The size is checked before the
                    // index because rapidjson asserts on an index past the end.
                    if (event.HasMember("args") && event["args"].Size() > 0 &&
                        event["args"][0].IsString()) {
                        call += std::string(" ") + event["args"][0].GetString();
                    }
                    frame.analytics.push_back(call);
                }
            }
            frames_.push_back(frame);
        }
    }
};

TEST_F(MenuScriptTest, AFreshInstallPlaysLevelOneFromTheLevelSelect) {
    const int code = play("100 tap Panel_Level1\n" // not shown yet: nothing happens
                          "110 tap Button_Play\n"
                          "140 tap Panel_Level2\n" // locked
                          "150 tap Panel_Level1\n",
                          "--frames 160");
    ASSERT_EQ(code, 0) << output();
    ASSERT_EQ(frames_.size(), 160u);
    EXPECT_EQ(frames_[0].scene, "MainScene");
    EXPECT_EQ(frames_[0].panel, 0);
    // Ad units, the menu's banner hide, the empty strip's banner, then the start ad.
    EXPECT_EQ(frames_[0].hostCodes, (std::vector<int>{1, 2, 5, 4, 6}));
    // Frame 109 comes after the tap at 100, so this also shows that tapping the hidden level
    // button did nothing. The play button's tap at 110 takes effect in that same frame.
    EXPECT_EQ(frames_[109].panel, 0);
    EXPECT_EQ(frames_[110].panel, 1);
    // The tap on the locked level 2 at frame 140 has had nine frames to act and the menu is still
    // up.
    EXPECT_EQ(frames_[149].scene, "MainScene");
    EXPECT_EQ(frames_[150].scene, "GameScene");
    // Ten entries, each followed by a bar, all zero because the level was entered but not
    // finished. The search is on raw text, so it relies on prefs.json having no space after the
    // colon.
    EXPECT_NE(prefs().find(R"("level_star":"0|0|0|0|0|0|0|0|0|0|")"), std::string::npos) << prefs();
    EXPECT_NE(prefs().find(R"("init_data":true)"), std::string::npos);
}

TEST_F(MenuScriptTest, ALaunchWithPromotedAppsHidesTheBannerForTheStrip) {
    fs::copy_file(BERRY_SOURCE_DIR "/assets/res/promo/icon1.png", dir_ / "data" / "one.png");
    std::ofstream(dir_ / "data" / "ad.json") << R"([0,["com.one","one.png",1]])";
    ASSERT_EQ(play("", "--frames 2"), 0) << output();
    // Differs from a launch without promoted apps in the fourth code alone: 5 in place of 4.
    EXPECT_EQ(frames_[0].hostCodes, (std::vector<int>{1, 2, 5, 5, 6}));
}

// A relative data folder is the one under the folder the game was started from: the first
// run's stars and unlock, its promoted app and its analytics are all there for the second.
TEST_F(MenuScriptTest, ARelativeDataDirKeepsProgressAcrossRuns) {
    // SetUp makes only "data", so this second folder has to exist before the files are copied in.
    fs::create_directories(dir_ / "saves");
    fs::copy_file(BERRY_SOURCE_DIR "/assets/res/promo/icon1.png", dir_ / "saves" / "one.png");
    std::ofstream(dir_ / "saves" / "ad.json") << R"([0,["com.one","one.png",1]])";
    const std::string replay = slurp(BERRY_SOURCE_DIR "/replays/level1-stars.txt");
    ASSERT_EQ(play(replay, "--level 1 --frames 2300", "https://127.0.0.1:9/", "saves"), 0)
        << output();
    // This run replaces frames_, so the host codes below belong to the second launch, while the
    // files in "saves" carry the results of both.
    ASSERT_EQ(play("", "--frames 2", "https://127.0.0.1:9/", "saves"), 0) << output();
    EXPECT_EQ(frames_[0].hostCodes, (std::vector<int>{1, 2, 5, 5, 6})); // the strip was found

    // The local name hides the prefs() method, which would read the wrong folder here.
    const std::string prefs = slurp(dir_ / "saves" / "prefs.json");
    EXPECT_NE(prefs.find(R"("level_star":"3|0|0|0|0|0|0|0|0|0|")"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find(R"("reccord_level":2)"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find(R"("init_data":true)"), std::string::npos) << prefs;
    EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.json"));
    const std::string analytics = slurp(dir_ / "saves" / "analytics.jsonl");
    // Two frames without input cannot finish a level, so this call must come from the first run
    // and have survived the second.
    EXPECT_NE(analytics.find("finishLevel"), std::string::npos) << analytics;
}

TEST_F(MenuScriptTest, TheMenuButtonOfThePanelComesBackOnTheLevelSelect) {
    ASSERT_EQ(
        play("30 press pause\n31 release pause\n60 tap Button_Menu\n", "--level 1 --frames 70"), 0)
        << output();
    // The last frame before the tap: the pause panel is up alone, and one frame later the menu has
    // replaced the level.
    EXPECT_EQ(frames_[59].overlays, std::vector<std::string>{"OverScene 3"});
    EXPECT_EQ(frames_[60].scene, "MainScene");
    EXPECT_EQ(frames_[60].panel, 1);
}

// Level 1 finished by its replay, then the completion panel's menu button.
TEST_F(MenuScriptTest, TheCompletionPanelsMenuButtonComesBackOnTheLevelSelect) {
    const std::string replay = slurp(BERRY_SOURCE_DIR "/replays/level1-finish.txt");
    ASSERT_EQ(play(replay, "--level 1 --frames 3000"), 0) << output();
    // The first run only finds the frame in which the completion panel appears. The second plays
    // the same input and adds a tap after it, which works because equal input from an equal start
    // reaches the panel in the same frame.
    std::size_t done = 0;
    while (done < frames_.size() &&
           frames_[done].overlays != std::vector<std::string>{"OverScene 1"}) {
        ++done;
    }
    ASSERT_LT(done, frames_.size()) << "the replay no longer finishes level 1";

    // The first run has already stored its unlock. Emptying the folder gives the second run the
    // same start, and makes the stored level at the end its own result.
    fs::remove_all(dir_ / "data");
    fs::create_directories(dir_ / "data");
    // With done at 2000 the tap falls in frame 2030 and the run has 2032 frames, so index done +
    // 30 exists. The line break put before the tap keeps it apart from the replay's last line.
    const std::string tap = std::to_string(done + 30) + " tap Button_Menu\n";
    ASSERT_EQ(play(replay + "\n" + tap, "--level 1 --frames " + std::to_string(done + 32)), 0)
        << output();
    EXPECT_EQ(frames_[done + 30].scene, "MainScene");
    EXPECT_EQ(frames_[done + 30].panel, 1);
    EXPECT_NE(prefs().find(R"("reccord_level":2)"), std::string::npos) << prefs();
}

TEST_F(MenuScriptTest, TheBackKeyOpensTheExitDialogAndStaysAndYesEnds) {
    const int code = play("20 key 6 down\n21 key 6 up\n"
                          "30 key 6 down\n31 key 6 up\n"
                          "40 key 7 down\n41 key 7 up\n"
                          "45 tap Button_Close\n"
                          "50 key 7 down\n51 key 7 up\n"
                          "60 tap Button_Yes\n",
                          "--frames 200");
    ASSERT_EQ(code, 0) << output();
    // The dialog opens in the frame of the key's release, not of its press at 20.
    EXPECT_EQ(frames_[21].overlays, std::vector<std::string>{"ExitScene"});
    EXPECT_EQ(frames_[21].hostCodes, std::vector<int>{6});
    // Back again answers the dialog with "stay"; the next back opens it again.
    EXPECT_TRUE(frames_[31].hostCodes.empty());
    EXPECT_TRUE(frames_[31].overlays.empty());
    EXPECT_EQ(frames_[41].overlays, std::vector<std::string>{"ExitScene"});
    EXPECT_TRUE(frames_[45].overlays.empty());
    EXPECT_EQ(frames_[51].overlays, std::vector<std::string>{"ExitScene"});
    // Opened at 21, 41 and 51, by key 6 once and by key 7 twice.
    EXPECT_EQ(openings("ExitScene"), 3);
    // Yes ends the run at once, analytics told last and written out.
    ASSERT_EQ(frames_.size(), 61u);
    EXPECT_EQ(frames_.back().analytics.back(), "end");
    const std::string analytics = slurp(dir_ / "data" / "analytics.jsonl");
    EXPECT_NE(analytics.find(R"("call":"end")"), std::string::npos);
    // The launch reports its first host requests before starting analytics; the record
    // still opens with the start call.
    const std::string first = analytics.substr(0, analytics.find('\n'));
    EXPECT_NE(first.find(R"("call":"start")"), std::string::npos) << first;
}

// With "show_rate" from the downloaded configuration, every third panel offers the rate
// dialog until the player rates.
TEST_F(MenuScriptTest, TheRateDialogComesAtEveryThirdPanelUntilThePlayerRates) {
    ConfigServer server;
    server.put("A/conf.json", "[[7,7,0,1]]");
    std::string script;
    // Nine pauses, one every 40 frames from frame 60, each resumed 20 frames later; the rate
    // dialog of the third is closed, the one of the sixth accepted.
    for (int i = 0; i < 9; ++i) {
        // The first pause is at 60 and resumes at 80, the last at 380 and 400, inside the 440
        // frames. The third starts at 140 and its dialog is closed at 150; the sixth starts at 260
        // and is rated at 270. The configuration must have arrived by frame 140.
        const int at = 60 + 40 * i;
        script +=
            std::to_string(at) + " press pause\n" + std::to_string(at + 1) + " release pause\n";
        if (i == 2) {
            script += std::to_string(at + 10) + " tap Button_Close\n";
        }
        if (i == 5) {
            script += std::to_string(at + 10) + " tap Button_Rate\n";
        }
        script += std::to_string(at + 20) + " tap Button_Resume\n";
    }
    const int code =
        play(script, "--level 1 --frames 440 --realtime --ca-file '" + server.caFile() + "'",
             server.url());
    ASSERT_EQ(code, 0) << output();
    // The pause panel stays listed while the rate dialog lies over it, so closing the dialog does
    // not count as another opening.
    EXPECT_EQ(openings("OverScene 3"), 9);
    // The ninth panel would be due a dialog as well; having rated at the sixth stops it.
    EXPECT_EQ(openings("RateScene"), 2);
    // Closing or rating leaves the pause panel beneath it.
    for (int closed : {150, 270}) {
        EXPECT_EQ(frames_[closed - 1].overlays,
                  (std::vector<std::string>{"OverScene 3", "RateScene"}));
        EXPECT_EQ(frames_[closed].overlays, std::vector<std::string>{"OverScene 3"});
    }
    EXPECT_NE(prefs().find(R"("click_rate":true)"), std::string::npos) << prefs();
    EXPECT_NE(prefs().find(R"("total_coins":1000)"), std::string::npos);
    // Every opening of the panel counts, even though one level was merely paused nine times.
    EXPECT_NE(prefs().find(R"("game_count":9)"), std::string::npos);
}

TEST_F(MenuScriptTest, BadConfigurationFlagsGiveAClearError) {
    const std::pair<std::string, std::string> cases[] = {
        {"--config-url http://127.0.0.1/", "--config-url wants an https:// address"},
        {"--config-url https://", "--config-url wants an https:// address"},
        {"--ca-file /no/such/ca.pem", "--ca-file wants a readable file"},
    };
    for (const auto& [args, message] : cases) {
        // Built by hand because play adds a --config-url of its own, which would clash with the
        // one under test. Each run overwrites "out", so output() holds this case's message alone.
        const std::string command = "'" BERRY_BINARY_DIR "/hosts/desktop/berry-run' --headless " +
                                    args + " >'" + (dir_ / "out").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << args;
        EXPECT_NE(output().find(message), std::string::npos) << output();
    }
}

} // namespace
