// berry-run as a player drives it: headless, scripted input, checked on its trace lines.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test has its own temporary directory for scripts, outputs and the game's data. The data
// directory stays between runs of one test, so a later run starts from what an earlier one saved
// unless the test removes it.
class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern must be a writable string; dir_ is set
        // only once the directory exists.
        std::string pattern = (fs::temp_directory_path() / "berry-e2e-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A file that cannot be opened reads as an empty string, so the failure shows up in the
    // caller's check on the content.
    static std::string slurp(const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string path(const std::string& name) const { return (fs::path(dir_) / name).string(); }

    // Runs berry-run headless (unless `mode` says otherwise) with its own data directory; the
    // exit code, stderr kept.
    int play(const std::string& args, const std::string& mode = "--headless") {
        // The shell opens both redirections afresh, so "out" and "err" hold the last run only.
        // `args` may carry several flags, since the shell splits it.
        const std::string command = std::string(BERRY_RUN) + " " + mode + " --data-dir " +
                                    path("data") + " " + args + " >" + path("out") + " 2>" +
                                    path("err");
        const int status = std::system(command.c_str());
        // An end other than a normal exit gives -1, which is no exit code and matches none that
        // the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Plays a script written here and reads the trace back, one document per frame.
    void playScript(const std::string& script, const std::string& args) {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the game starts.
        std::ofstream(path("input.txt")) << script;
        // ASSERT macros return from the function they stand in: a failure here skips reading the
        // trace but does not itself stop the calling test.
        ASSERT_EQ(play(args + " --input " + path("input.txt") + " --trace " + path("trace")), 0)
            << slurp(path("err"));
        readTrace();
    }
    void readTrace() {
        std::istringstream in(slurp(path("trace")));
        frames_.clear();
        for (std::string line; std::getline(in, line);) {
            // The document is parsed in its place in the vector. Line n of the trace becomes
            // frames_[n], which is why tests use frame numbers as indices.
            frames_.emplace_back();
            frames_.back().Parse(line.c_str());
            ASSERT_FALSE(frames_.back().HasParseError()) << line;
        }
    }
    // The first frame with an event of this member and value, or -1.
    int eventFrame(const char* member, const char* value) const {
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            for (const auto& event : frames_[i]["events"].GetArray()) {
                // Events differ in their members, so presence and type are checked before the
                // value is read as a string.
                if (event.HasMember(member) && event[member].IsString() &&
                    std::string(event[member].GetString()) == value) {
                    return static_cast<int>(i);
                }
            }
        }
        return -1;
    }
    // at() throws for a frame the trace does not have, which fails the test. The reference points
    // into frames_ and is good until the next readTrace.
    const rapidjson::Value& hero(int frame) const { return frames_.at(frame)["hero"]; }

    std::string dir_;
    std::vector<rapidjson::Document> frames_;
};

const std::string kFlatMap = BERRY_SOURCE_DIR "/tests/e2e/maps/flat.tmx";

// The script presses right at frame 30, so frame 29 is the last one at rest and the first
// difference in the loop, 30 against 29, is already a step of movement.
TEST_F(PlayTest, HoldingRightFromRestOnAFixtureMap) {
    playScript("30 press right\n", "--level 2 --map " + kFlatMap + " --frames 110");
    ASSERT_EQ(frames_.size(), 110u);
    EXPECT_STREQ(frames_[0]["scene"].GetString(), "GameScene");
    EXPECT_EQ(frames_[0]["level"].GetInt(), 2);
    EXPECT_EQ(hero(29)["y"].GetDouble(), 128);
    EXPECT_EQ(hero(29)["speedX"].GetDouble(), 0);
    for (int f = 30; f < 109; ++f) {
        const double boost = hero(f)["boost"].GetDouble();
        const double moved = hero(f)["x"].GetDouble() - hero(f - 1)["x"].GetDouble();
        // Each step is the base speed plus that frame's boost: 1.5 + 0.05 = 1.55 at frame 30. The
        // tolerance allows for rounding in the difference of two positions.
        EXPECT_NEAR(moved, 1.5 + boost, 1e-4) << "frame " << f;
        EXPECT_EQ(hero(f)["pose"].GetInt(), 1) << "frame " << f;
    }
    // %.9g gives every float back exactly.
    const auto boost = [this](int f) { return static_cast<float>(hero(f)["boost"].GetDouble()); };
    // The boost starts at 0.05 and is at its limit at frame 100, the 71st frame from 30. 71 times
    // 0.05 is 3.55 on paper; the expected float is a little below it, and the comparison is exact
    // on purpose. Frame 109 shows that it grows no further.
    EXPECT_EQ(boost(30), 0.05f);
    EXPECT_LT(boost(99), 3.5499978f);
    EXPECT_EQ(boost(100), 3.5499978f); // the 71st frame
    EXPECT_EQ(boost(109), 3.5499978f);
}

// Right is pressed once, at frame 0, and never released, so the movement after the resume also
// shows that the held key outlasts the pause.
TEST_F(PlayTest, PauseFreezesTheLevelUntilResume) {
    playScript("0 press right\n20 tap Button_Pause\n40 tap Button_Resume\n",
               "--level 1 --map " + kFlatMap + " --frames 50");
    const rapidjson::Value& paused = frames_[20]["overlays"];
    // The overlay is there in the very frame of the tap, and gone in the very frame of the tap on
    // resume.
    ASSERT_EQ(paused.Size(), 1u);
    EXPECT_STREQ(paused[0]["class"].GetString(), "OverScene");
    EXPECT_EQ(paused[0]["kind"].GetInt(), 3);
    EXPECT_TRUE(frames_[30]["dialog"].GetBool());
    // Frames 20 and 39 are the first and last of the pause: an equal x means that no step in
    // between moved the hero.
    EXPECT_EQ(hero(39)["x"].GetDouble(), hero(20)["x"].GetDouble());
    EXPECT_EQ(frames_[40]["overlays"].Size(), 0u);
    EXPECT_GT(hero(41)["x"].GetDouble(), hero(40)["x"].GetDouble());
    // eventFrame returns the first match, so this is the sound of the pause button.
    EXPECT_EQ(eventFrame("sound", "sound/button.mp3"), 20);
}

TEST_F(PlayTest, TheLevel1ReplayFinishesTheLevelAndStoresItsStars) {
    ASSERT_EQ(play("--level 1 --frames 2400 --input " BERRY_SOURCE_DIR
                   "/replays/level1-finish.txt --trace " +
                   path("trace")),
              0)
        << slurp(path("err"));
    readTrace();
    const int finished = eventFrame("analytics", "finishLevel");
    // Also rules out -1, because the frame numbers below are counted from this one.
    ASSERT_GT(finished, 0) << "the level was not finished";
    EXPECT_EQ(eventFrame("analytics", "failLevel"), -1);
    // The panel opens on the 18th frame counted from the level's end.
    EXPECT_EQ(frames_.at(finished + 16)["overlays"].Size(), 0u);
    // The finishing frame counts as the first, so the 18th is finished + 17: a level finished at
    // frame 1000 shows its panel at 1017 and not yet at 1016.
    const rapidjson::Value& overlays = frames_.at(finished + 17)["overlays"];
    ASSERT_EQ(overlays.Size(), 1u);
    EXPECT_EQ(overlays[0]["kind"].GetInt(), 1);
    EXPECT_EQ(eventFrame("sound", "sound/win.mp3"), finished + 17);

    rapidjson::Document prefs;
    prefs.Parse(slurp(path("data/prefs.json")).c_str());
    ASSERT_TRUE(prefs.IsObject());
    // The keys are spelled as the game stores them. After level 1 the stored level is 2, and the
    // star list has ten fields, each closed by a bar, with level 1's three stars first.
    EXPECT_EQ(prefs["reccord_level"].GetInt(), 2);
    EXPECT_STREQ(prefs["level_star"].GetString(), "3|0|0|0|0|0|0|0|0|0|");
}

TEST_F(PlayTest, WithoutFramesALevelRunStopsOnceTheLevelScreenIsLeft) {
    playScript("5 tap Button_Pause\n10 tap Button_Menu\n", "--level 1 --map " + kFlatMap);
    // Frames 0 to 10: the frame of the tap that leaves the level is still traced, and is the last.
    ASSERT_EQ(frames_.size(), 11u);
    EXPECT_STREQ(frames_.back()["scene"].GetString(), "MainScene");
    EXPECT_EQ(frames_.back()["panel"].GetInt(), 1); // the menu opens on its level select
    EXPECT_FALSE(frames_.back().HasMember("hero"));
}

// Input the game refuses ends the run with exit code 2, and the message on stderr names the file
// at fault.
TEST_F(PlayTest, ABadScriptOrMapIsRefusedWithItsPlace) {
    std::ofstream(path("bad.txt")) << "0 press right\n# fine\n12 hop left\n";
    EXPECT_EQ(play("--level 1 --input " + path("bad.txt")), 2);
    EXPECT_NE(slurp(path("err")).find(path("bad.txt") + ":3: unknown command \"hop\""),
              std::string::npos)
        << slurp(path("err"));
    EXPECT_EQ(play("--level 1 --map " + path("missing.tmx")), 2);
    EXPECT_NE(slurp(path("err")).find("missing.tmx"), std::string::npos);
    std::ofstream(path("nan.tmx")) << "<map width=\"4\" height=\"2\" tilewidth=\"nan\" "
                                      "tileheight=\"64\"/>";
    EXPECT_EQ(play("--level 1 --map " + path("nan.tmx")), 2);
    EXPECT_NE(slurp(path("err"))
                  .find("berry-run: --map: " + path("nan.tmx") +
                        ": map tile size nan x 64 is not usable"),
              std::string::npos)
        << slurp(path("err"));
    // A map that parses but cannot be played: the game goes back to the menu, the run fails.
    std::ifstream flat(kFlatMap);
    std::string xml((std::istreambuf_iterator<char>(flat)), {});
    // 12 is the length of name="water" with its quotes. If the fixture no longer had that text,
    // find would give npos and replace would throw, so the test cannot go on with an unchanged
    // map.
    xml.replace(xml.find("name=\"water\""), 12, "name=\"lake\"");
    const std::string image = "../../../assets/res/map/tiles.png";
    // The image path is relative to the fixture's folder and would not resolve from the temporary
    // one. With it replaced, the renamed layer is the difference left to refuse.
    xml.replace(xml.find(image), image.size(), BERRY_SOURCE_DIR "/assets/res/map/tiles.png");
    std::ofstream(path("lake.tmx")) << xml;
    EXPECT_EQ(play("--level 2 --map " + path("lake.tmx")), 2);
    EXPECT_NE(slurp(path("err")).find("berry-run: level 2 cannot be played on " + path("lake.tmx")),
              std::string::npos)
        << slurp(path("err"));
    EXPECT_EQ(play("--level 11"), 2);
}

TEST_F(PlayTest, AnInputThatIsNoScriptIsRefused) {
    fs::create_directory(path("folder"));
    std::ofstream(path("huge.txt")) << "0 press right\n";
    // 16 << 20 is 16777216, so one more byte makes the smallest size over the limit, the 16777217
    // of the message below.
    fs::resize_file(path("huge.txt"), (std::uintmax_t{16} << 20) + 1); // sparse: no disk used
    const std::pair<std::string, std::string> cases[] = {
        {path("folder"), path("folder") + ": a folder, not a regular file"},
        {path("huge.txt"), path("huge.txt") + ": 16777217 bytes, larger than the 16 MB"},
        {"/dev/zero", "/dev/zero: a character device, not a regular file"},
    };
    for (const auto& [input, message] : cases) {
        EXPECT_EQ(play("--level 1 --frames 1 --input " + input), 2) << input;
        EXPECT_NE(slurp(path("err")).find("--input: " + message), std::string::npos)
            << slurp(path("err"));
    }
}

// Private nodes with the numbers of the null and full devices, never the system's own.
TEST_F(PlayTest, OutputsGoIntoDevicesAndAFailedWriteFailsTheRun) {
    if (::mknod(path("null").c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0 ||
        ::mknod(path("full").c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
        // Without the right to create device nodes there is nothing to test, so the test is
        // skipped rather than failed.
        GTEST_SKIP() << "mknod needs root";
    }
    EXPECT_EQ(play("--level 1 --frames 3 --screenshot " + path("null")), 0) << slurp(path("err"));
    EXPECT_EQ(play("--level 1 --frames 3 --trace " + path("null")), 0) << slurp(path("err"));
    // Still a device afterwards: the output went into the node and did not put a regular file in
    // its place.
    EXPECT_TRUE(fs::is_character_file(path("null")));
    // Exit code 1, not the 2 of a refused argument: the device can be opened, and only writing to
    // it fails.
    EXPECT_EQ(play("--level 1 --frames 3 --trace " + path("full")), 1);
    EXPECT_NE(slurp(path("err"))
                  .find("--trace: cannot write \"" + path("full") + "\": No space left on device"),
              std::string::npos)
        << slurp(path("err"));
    EXPECT_EQ(play("--level 1 --frames 3 --screenshot " + path("full")), 1);
    EXPECT_TRUE(fs::is_character_file(path("full")));
}

// A FIFO nobody reads is refused at once instead of hanging the run before its first frame;
// one with a reader gets the same bytes a regular file does.
TEST_F(PlayTest, TraceAndRecordGoIntoAFifoOnlyWhenSomethingReadsIt) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // --record is the window's (under the dummy video driver here).
    for (const std::string run :
         {"--headless --level 1 --frames 3 --trace ", "--frames 3 --record "}) {
        // The mode is empty because each of these runs states for itself whether it is headless.
        EXPECT_EQ(play(run + path("fifo"), ""), 2) << run;
        // Cuts the last flag out of the command for the expected message: "--trace" from the first
        // run, "--record" from the second.
        const std::size_t at = run.rfind("--");
        const std::string flag = run.substr(at, run.find(' ', at) - at);
        EXPECT_NE(slurp(path("err"))
                      .find(flag + ": cannot write \"" + path("fifo") + "\": nothing reads it"),
                  std::string::npos)
            << slurp(path("err"));
    }
    const std::string run = "--level 1 --frames 120 --trace ";
    // Saved data could change what the next run traces, so both runs to be compared start with no
    // data directory.
    fs::remove_all(path("data"));
    ASSERT_EQ(play(run + path("trace")), 0) << slurp(path("err"));
    // The test's own writer end keeps the reader from seeing the end before the run starts.
    const int reader = ::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    // The reader has to be opened first: a non-blocking open for reading returns at once, while
    // this open would wait for as long as the FIFO had no reader.
    const int writer = ::open(path("fifo").c_str(), O_WRONLY);
    ASSERT_GE(reader, 0);
    ASSERT_GE(writer, 0);
    // Back to blocking reads. Otherwise a read from the still empty FIFO would return -1 and end
    // the drain loop before the game had written anything.
    ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);
    std::string piped;
    // Must run alongside the game: a FIFO holds a limited amount, and once it was full the game
    // would wait for a reader.
    std::thread drain([&] {
        char buffer[4096];
        for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) > 0;) {
            piped.append(buffer, static_cast<std::size_t>(got));
        }
    });
    fs::remove_all(path("data"));
    EXPECT_EQ(play(run + path("fifo")), 0) << slurp(path("err"));
    ::close(writer);
    // read reports the end only when no writer is left, so the test's own writer is closed before
    // the join, which would otherwise never return. `piped` is read only after the thread is done.
    drain.join();
    ::close(reader);
    // The configuration download ends when it ends: its log lines may fall in any frame.
    const auto withoutDownload = [](const std::string& trace) {
        static const std::regex download(R"(\{"log":"(response|error buffer)[^"]*"\},?)");
        // The first pass removes an entry with the comma after it. Where the entry was the last of
        // its list, the comma before it remains, and the second pass turns that ",]" into "]".
        return std::regex_replace(std::regex_replace(trace, download, ""), std::regex(",\\]"), "]");
    };
    EXPECT_EQ(withoutDownload(piped), withoutDownload(slurp(path("trace"))));
    EXPECT_TRUE(fs::is_fifo(path("fifo")));
}

TEST_F(PlayTest, HelpDocumentsTheDriverFlags) {
    // Only standard output is redirected, so the help has to be printed there, and asking for it
    // has to count as success.
    ASSERT_EQ(std::system((std::string(BERRY_RUN) + " --help >" + path("help")).c_str()), 0);
    const std::string help = slurp(path("help"));
    for (const char* flag :
         {"--level N", "--map FILE", "--input FILE", "--trace FILE", "--frames N"}) {
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    }
}

} // namespace
