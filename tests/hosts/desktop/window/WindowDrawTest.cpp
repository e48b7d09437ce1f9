// The window draws and presents only frames that show something new, read from its
// --frame-stats log: an idle screen presents nothing after it has settled, and the window
// uncovered or resized presents again.
#include "tests/hosts/desktop/window/WindowFixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

using windowtest::Hands;
using windowtest::slurp;
using WindowDrawTest = windowtest::WindowFixture;

// The log's "presented" column, a value per step (one step a frame on the test's clock).
std::vector<int> presented(const std::string& csv) {
    std::vector<int> out;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "frame,time_ms,interval_ms,steps,dropped,presented");
    while (std::getline(in, line)) {
        out.push_back(line.back() - '0');
    }
    return out;
}

int presentedIn(const std::vector<int>& frames, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t i = from; i < to && i < frames.size(); ++i) {
        count += frames[i];
    }
    return count;
}

void windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.windowID = 1;
    SDL_PushEvent(&event);
}

TEST_F(WindowDrawTest, TheIdleMenuPresentsNothingOnceSettledAndAnExposeOrAResizeRedraws) {
    Hands hands;
    hands.at(200, [] { windowEvent(SDL_WINDOWEVENT_EXPOSED); });
    hands.at(240, [] { SDL_SetWindowSize(SDL_GetWindowFromID(1), 1024, 768); });
    ASSERT_EQ(
        window({"--frames", "300", "--frame-stats", path("menu.csv"), "--data-dir", path("data")},
               hands),
        0);
    const std::vector<int> frames = presented(slurp(path("menu.csv")));
    ASSERT_EQ(frames.size(), 300u);
    EXPECT_EQ(frames[0], 1);
    EXPECT_GT(presentedIn(frames, 0, 60), 30) << "the title drops in";
    EXPECT_EQ(presentedIn(frames, 120, 201), 0);
    EXPECT_EQ(frames[201], 1) << "exposed";
    EXPECT_EQ(presentedIn(frames, 202, 241), 0);
    EXPECT_EQ(frames[241], 1) << "resized";
    EXPECT_EQ(presentedIn(frames, 250, 300), 0);
}

TEST_F(WindowDrawTest, ThePausePanelOverALevelPresentsNothingOnceSettled) {
    Hands hands;
    hands.press(10, SDLK_ESCAPE);
    ASSERT_EQ(window({"--level", "10", "--frames", "240", "--frame-stats", path("pause.csv"),
                      "--data-dir", path("data")},
                     hands),
              0);
    const std::vector<int> frames = presented(slurp(path("pause.csv")));
    ASSERT_EQ(frames.size(), 240u);
    EXPECT_EQ(presentedIn(frames, 0, 10), 10) << "in play";
    EXPECT_EQ(presentedIn(frames, 60, 240), 0);
}

} // namespace
