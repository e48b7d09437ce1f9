// berry-run as tests and tools use it: a separate process, headless.
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// What a finished process left behind: its exit code, or -1 if it did not exit normally, and the
// whole text of its two output streams.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Gives each test its own temp folder for data, pictures and captured output. Runs within one test
// share that folder, so what the first run stores is there for the second unless the test removes
// it.
class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable buffer, and the real
        // folder name is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "berry-run-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string slurp(const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Runs berry-run with the arguments, a display and sound driver that must not be used,
    // and a data directory in the temp folder.
    // `limits` are shell commands run first (ulimit).
    Outcome run(const std::string& args, const std::string& limits = "") {
        // The limits stand before the variable assignments, so they must end with a semicolon to
        // be commands of their own; the shell then applies them to itself and berry-run inherits
        // them. The arguments go in as they are, so callers put their own quotes around paths.
        // Each run overwrites the out and err files of the one before.
        const std::string command =
            limits + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=alsa DISPLAY=:4711 '" +
            std::string(BERRY_RUN) + "' " + args + " --data-dir '" + (dir / "data").string() +
            "' >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        const int status = std::system(command.c_str());
        // system returns a wait status, not an exit code, so the code has to be unpacked, and it
        // is only meaningful after a normal exit.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir / "out"),
                slurp(dir / "err")};
    }

    // An unreadable picture counts as 0 x 0, so a size comparison fails instead of the test
    // crashing on a null surface.
    static std::pair<int, int> imageSize(const fs::path& path) {
        SDL_Surface* image = IMG_Load(path.c_str());
        if (!image) {
            return {0, 0};
        }
        const std::pair<int, int> size{image->w, image->h};
        SDL_FreeSurface(image);
        return size;
    }

    fs::path dir;
};

// prefs.json is a folder, so the first menu's write fails: the player is told across the top
// (seen after the launch's full-screen ad card has closed).
TEST_F(HeadlessRunTest, AStoreThatCannotBeWrittenShowsANotice) {
    // Reads the pixel at x 100, y 10. A picture that fails to load is reported and gives black,
    // which then also fails the check that the normal sky is brighter than 50 in red.
    const auto topColour = [this](const fs::path& shot) {
        SDL_Surface* image = IMG_Load(shot.c_str());
        EXPECT_NE(image, nullptr);
        if (!image) {
            return SDL_Color{};
        }
        SDL_Color c{};
        // Rows are pitch bytes apart, which can be more than the width in pixels times their size.
        const auto* row = static_cast<const Uint8*>(image->pixels) + 10 * image->pitch;
        SDL_GetRGB(*reinterpret_cast<const Uint32*>(row + 100 * image->format->BytesPerPixel),
                   image->format, &c.r, &c.g, &c.b);
        SDL_FreeSurface(image);
        return c;
    };
    const fs::path normal = dir / "normal.png";
    ASSERT_EQ(run("--headless --frames 150 --screenshot '" + normal.string() + "'").code, 0);
    // The first run may have left a prefs.json file, which would stop a folder of that name from
    // being made. A folder in its place blocks the write even for root, whom permission bits would
    // not stop.
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data" / "prefs.json");
    const fs::path shot = dir / "notice.png";
    const Outcome r = run("--headless --frames 150 --screenshot '" + shot.string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("Is a directory"));
    const SDL_Color sky = topColour(normal);
    const SDL_Color notice = topColour(shot);
    // The same pixel has to be dark with the notice and bright without it; the dark value alone
    // could come from the ordinary scene.
    EXPECT_LT(notice.r, 50) << int(sky.r);
    EXPECT_GT(sky.r, 50);
    EXPECT_TRUE(fs::is_directory(dir / "data" / "prefs.json"));
}

TEST_F(HeadlessRunTest, RunsFramesAndWritesTheLastOne) {
    const fs::path shot = dir / "last.png";
    const Outcome r = run("--headless --frames 150 --screenshot '" + shot.string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(imageSize(shot), std::make_pair(960, 540));
}

// Frames count from 0, so 25 frames are 0 to 24, and those divisible by 10 are 0, 10 and 20.
TEST_F(HeadlessRunTest, WritesEveryKthFrame) {
    const fs::path shots = dir / "shots";
    const Outcome r = run("--headless --frames 25 --screenshot-every 10 --screenshot-dir '" +
                          shots.string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(shots)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order; the zero-padded names sort by frame number.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame_000000.png", "frame_000010.png",
                                               "frame_000020.png"}));
}

TEST_F(HeadlessRunTest, AScreenshotIsWrittenWholeOrNotAtAll) {
    fs::create_directory(dir / "taken.png");
    std::ofstream(dir / "old.png") << "the earlier picture";
    struct Case {
        std::string target;
        std::string limits;
        std::string reason;
    };
    // The reason names the .part file when that cannot be opened or filled, and the target itself
    // when a folder stands there.
    const Case cases[] = {
        {(dir / "no/such/x.png").string(), "", "x.png.part: No such file or directory"},
        {(dir / "taken.png").string(), "", "taken.png: Is a directory"},
        // A full disk: writes past 4 KB fail (the signal is ignored, so write reports it).
        {(dir / "old.png").string(), "trap '' XFSZ; ulimit -f 8;", "old.png.part: File too large"},
    };
    for (const Case& c : cases) {
        const Outcome r = run("--headless --frames 2 --screenshot '" + c.target + "'", c.limits);
        EXPECT_EQ(r.code, 1) << c.target;
        EXPECT_THAT(r.err, HasSubstr("cannot write \"" + c.target + "\": "));
        EXPECT_THAT(r.err, HasSubstr(c.reason));
        EXPECT_FALSE(fs::exists(c.target + ".part")) << c.target;
    }
    // The failed write went to the .part file, so the earlier picture is untouched.
    EXPECT_EQ(slurp(dir / "old.png"), "the earlier picture");
}

// An output file that is also one the run reads would be emptied: the run is refused instead.
TEST_F(HeadlessRunTest, AnOutputNamingAnInputIsRefused) {
    const fs::path script = dir / "script.txt";
    std::ofstream(script) << "0 press right\n";
    const Outcome r = run("--headless --level 1 --frames 5 --input '" + script.string() +
                          "' --trace '" + script.string() + "'");
    // Refused arguments exit with 2, while a run whose output could not be written exits with 1.
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err, HasSubstr("--trace: \"" + script.string() + "\" is the file of --input"));
    // The refusal has to come before the trace is opened for writing, since opening would already
    // have emptied the script.
    EXPECT_EQ(slurp(script), "0 press right\n");
}

// The share of pixels of two pictures of one size that differ by more than a little.
double differingShare(const fs::path& a, const fs::path& b) {
    SDL_Surface* loadedA = IMG_Load(a.c_str());
    SDL_Surface* loadedB = IMG_Load(b.c_str());
    SDL_Surface* pa =
        loadedA ? SDL_ConvertSurfaceFormat(loadedA, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_Surface* pb =
        loadedB ? SDL_ConvertSurfaceFormat(loadedB, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    // Starts at 1, the worst share, so pictures that did not load or differ in size fail a "less
    // than" check.
    double share = 1;
    if (pa && pb && pa->w == pb->w && pa->h == pb->h) {
        long differing = 0;
        for (int y = 0; y < pa->h; ++y) {
            const auto* ra = static_cast<const Uint8*>(pa->pixels) + y * pa->pitch;
            const auto* rb = static_cast<const Uint8*>(pb->pixels) + y * pb->pitch;
            // Both pictures were converted to RGBA32, so a pixel is four bytes in the same channel
            // order in each.
            for (int i = 0; i < pa->w * 4; i += 4) {
                for (int c = 0; c < 4; ++c) {
                    if (std::abs(ra[i + c] - rb[i + c]) > 24) {
                        ++differing;
                        // One channel more than 24 apart is enough; leaving the loop here counts
                        // the pixel once even if several channels differ.
                        break;
                    }
                }
            }
        }
        share = static_cast<double>(differing) / (pa->w * pa->h);
    }
    // The conversions are separate surfaces, so all four are freed; SDL_FreeSurface ignores null.
    for (SDL_Surface* surface : {loadedA, loadedB, pa, pb}) {
        SDL_FreeSurface(surface);
    }
    return share;
}

TEST_F(HeadlessRunTest, AFrameResizedByTheScriptShowsWhatOneMadeAtThatSizeShows) {
    struct Case {
        const char* what;
        const char* args;
        std::string script; // before the resize, at frame 40
    };
    // The panel case taps pause at frame 20, so the panel is already open when the resize comes at
    // frame 40.
    const Case cases[] = {
        {"menu", "", ""},
        {"level", "--level 1", ""},
        {"panel", "--level 1", "20 tap Button_Pause\n"},
    };
    for (const Case& c : cases) {
        const fs::path opened = dir / (std::string(c.what) + "-opened.png");
        const fs::path resized = dir / (std::string(c.what) + "-resized.png");
        // These temporary streams close at the end of their statements, so the scripts are
        // complete on disk before berry-run reads them.
        std::ofstream(dir / "before.txt") << c.script;
        std::ofstream(dir / "resize.txt") << c.script << "40 resize 1024 768\n";
        const std::string common = std::string("--headless --frames 80 ") + c.args + " --input '";
        Outcome r = run(common + (dir / "before.txt").string() +
                        "' --window-size 1024x768 --screenshot '" + opened.string() + "'");
        EXPECT_EQ(r.code, 0) << r.err;
        r = run(common + (dir / "resize.txt").string() + "' --screenshot '" + resized.string() +
                "'");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(imageSize(resized), std::make_pair(1024, 768)) << c.what;
        // Of 1024 x 768 = 786432 pixels, at most 1572 may differ.
        EXPECT_LT(differingShare(opened, resized), 0.002) << c.what;
    }
    // 100 x 100 is below the smallest size; the message must name the script and its line.
    std::ofstream(dir / "bad.txt") << "5 resize 100 100\n";
    const Outcome bad = run("--headless --input '" + (dir / "bad.txt").string() + "'");
    EXPECT_EQ(bad.code, 2);
    EXPECT_THAT(bad.err, HasSubstr("bad.txt:1: resize wants a size from 200 x 120 to 7680 x 4320"));
}

TEST_F(HeadlessRunTest, HelpListsTheFlags) {
    const Outcome r = run("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* flag :
         {"--headless", "--frames", "--realtime", "--screenshot", "--screenshot-every",
          "--screenshot-dir", "--data-dir", "--window-size"}) {
        EXPECT_THAT(r.out, HasSubstr(flag));
    }
}

TEST_F(HeadlessRunTest, BadFlagsGiveAClearError) {
    const std::pair<std::string, std::string> cases[] = {
        {"--level-up", "berry-run: unknown option \"--level-up\" (see berry-run --help)"},
        {"--headless --frames many", "--frames wants a whole number"},
        {"--screenshot x.png", "--screenshot needs --headless"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_THAT(r.err, HasSubstr(message));
        // Errors go to the error stream alone, so a tool reading the output never takes a message
        // for a result.
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
