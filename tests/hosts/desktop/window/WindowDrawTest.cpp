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

// Notes the screens it is drawn over (the screen's name as screenNow gives it).
class DrawnOver : public engine::Node {
public:
    explicit DrawnOver(std::vector<std::string>* drawn) : drawn_(drawn) {}
    void draw(engine::Renderer&, const engine::Transform&) override {
        drawn_->push_back(windowtest::screenNow());
    }

private:
    std::vector<std::string>* drawn_;
};

// Away from the window: takes the focus after a step and gives it back after the window's
// first wait in the background, noting what was drawn while it was away.
class FocusAway : public Hands, public windowtest::StepCounter {
public:
    explicit FocusAway(std::uint64_t frame) {
        at(frame, [] { focus(false); });
    }
    void appMoved(bool toBackground) override {
        if (toBackground) {
            // Drawn from now on only when the window draws while away.
            engine::Director::instance().runningScene()->addChild(
                engine::create<DrawnOver>(&drawn_), 1000);
            away_ = true;
        } else {
            back_ = true;
            drawnAway_ = drawn_;
        }
    }
    void wait(std::int64_t ticks) override {
        StepCounter::wait(ticks);
        if (away_) {
            away_ = false;
            focus(true);
        }
    }
    bool back() const { return back_; }
    const std::vector<std::string>& drawnAway() const { return drawnAway_; }

private:
    bool away_ = false;
    bool back_ = false;
    std::vector<std::string> drawn_;
    std::vector<std::string> drawnAway_;
};

TEST_F(WindowDrawTest, AFocusLossInALevelDrawsThePausePanelWhileTheWindowIsAway) {
    FocusAway away(30);
    ASSERT_EQ(window({"--level", "1", "--frames", "60", "--data-dir", path("data")}, away, &away),
              0);
    ASSERT_TRUE(away.back());
    ASSERT_FALSE(away.drawnAway().empty()) << "nothing drawn while away";
    EXPECT_EQ(away.drawnAway().front(), "GameScene+OverScene:Pause");
}

} // namespace
