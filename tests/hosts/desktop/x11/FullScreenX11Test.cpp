// Full screen under a real X server without a window manager, which SDL's dummy driver cannot
// show: there SDL reports the display's size for a switch nobody carries out.
#include "hosts/desktop/FullScreenCheck.h"
#include "hosts/desktop/WindowSettings.h"

#include "tests/hosts/desktop/window/WindowFixture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// SDL's D-Bus connection and the GL driver it unloads keep blocks to the end, which
// LeakSanitizer would count as ours; the dummy-driver window tests check our own leaks. Read
// only by a sanitized build.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

using windowtest::Hands;

// An Xvfb of the test's own. It picks a free display number itself (-displayfd), so runs in
// parallel never race for one.
class XServer {
public:
    XServer() {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        std::string number;
        char c = 0;
        while (pid_ > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(pipeFds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
            setenv("DISPLAY", display_.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
        }
    }
    ~XServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool running() const { return !display_.empty(); }

private:
    pid_t pid_ = -1;
    std::string display_;
};

class FullScreenX11Test : public windowtest::WindowFixture {
protected:
    void SetUp() override {
        if (!server_.running()) {
            GTEST_SKIP() << "no Xvfb to run (scripts/setup installs xvfb)";
        }
    }

    XServer server_;
};

// What an EWMH window manager writes on the root window: its mark, and the states it handles.
void advertise(Display* display, const std::vector<const char*>& states) {
    const Window root = DefaultRootWindow(display);
    const Window mark = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False),
                    XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&mark),
                    1);
    std::vector<Atom> atoms;
    for (const char* state : states) {
        atoms.push_back(XInternAtom(display, state, False));
    }
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
    XSync(display, False);
}

TEST_F(FullScreenX11Test, OnlyAWindowManagerThatListsFullScreenOffersIt) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("check", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    Display* display = info.info.x11.display;

    EXPECT_FALSE(desktop::FullScreenCheck::available(window)) << "no window manager";
    advertise(display, {"_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT"});
    EXPECT_FALSE(desktop::FullScreenCheck::available(window)) << "a manager without full screen";
    advertise(display, {"_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"});
    EXPECT_TRUE(desktop::FullScreenCheck::available(window));

    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// F11 leaves the window as it is and says why; the layout stays the window's, and full
// screen is not kept for the next start.
TEST_F(FullScreenX11Test, F11WithoutAWindowManagerKeepsTheWindowAndItsLayout) {
    Hands hands;
    std::vector<engine::Size> frames;
    hands.press(5, SDLK_F11);
    hands.at(10, [&frames] { frames.push_back(engine::Director::instance().view()->frameSize()); });
    ASSERT_EQ(
        window({"--window-size", "800x500", "--frames", "15", "--data-dir", path("data")}, hands),
        0);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], engine::Size(800, 500));
    const desktop::WindowSettings kept = desktop::WindowSettings::load(path("data") + "/");
    EXPECT_EQ(kept.width, 800);
    EXPECT_EQ(kept.height, 500);
    EXPECT_FALSE(kept.fullScreen);
}

// Full screen kept from a desktop that offers it: here the game starts in its window.
TEST_F(FullScreenX11Test, FullScreenKeptFromElsewhereStartsInTheWindow) {
    desktop::WindowSettings settings;
    settings.width = 800;
    settings.height = 500;
    settings.fullScreen = true;
    std::filesystem::create_directories(path("data"));
    ASSERT_TRUE(settings.save(path("data") + "/"));
    Hands hands;
    std::vector<engine::Size> frames;
    hands.at(5, [&frames] { frames.push_back(engine::Director::instance().view()->frameSize()); });
    ASSERT_EQ(window({"--frames", "10", "--data-dir", path("data")}, hands), 0);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], engine::Size(800, 500));
    EXPECT_FALSE(desktop::WindowSettings::load(path("data") + "/").fullScreen);
}

// A window manager keeps the window from being dragged smaller than settings.json takes only
// when the X window itself says so, after GL has made it anew.
TEST_F(FullScreenX11Test, TheWindowTellsTheWindowManagerItsSmallestSize) {
    Hands hands;
    long flags = 0;
    XSizeHints hints{};
    hands.at(3, [&] {
        SDL_Window* window = SDL_GetWindowFromID(1);
        ASSERT_NE(window, nullptr);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
        XSync(info.info.x11.display, False);
        long supplied = 0;
        ASSERT_TRUE(
            XGetWMNormalHints(info.info.x11.display, info.info.x11.window, &hints, &supplied));
        flags = hints.flags;
    });
    ASSERT_EQ(window({"--frames", "5", "--data-dir", path("data")}, hands), 0);
    ASSERT_TRUE(flags & PMinSize);
    EXPECT_EQ(hints.min_width, desktop::WindowSettings::kMinWidth);
    EXPECT_EQ(hints.min_height, desktop::WindowSettings::kMinHeight);
}

} // namespace
