#include "hosts/desktop/WindowRunner.h"

#include "engine/backend/MixerAudioBackend.h"
#include "engine/backend/SdlInput.h"
#include "engine/backend/WindowRenderer.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/View.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/DeferredAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "game/app/GameApplication.h"
#include "hosts/desktop/FullScreenCheck.h"
#include "hosts/desktop/MapReload.h"
#include "hosts/desktop/OverlayRenderer.h"

#include <algorithm>
#include <cstdio>

namespace desktop {

namespace {

constexpr const char* kNoFullScreen =
    "Full screen is not available: the window manager does not offer it";

} // namespace

WindowRunner::WindowRunner(const Options& options, HostActivity& host,
                           DesktopOptions& playerOptions, StepClock& clock)
    : options_(options), host_(host), clock_(clock), playerOptions_(playerOptions),
      settings_(playerOptions.settings()), loop_(clock.ticksPerSecond(), kMaxStepsPerFrame) {}

WindowRunner::~WindowRunner() {
    engine::HttpClient::instance().release(); // should no frame have been shown
    playerOptions_.setFullScreenHandler(nullptr);
    playerOptions_.setSetups(nullptr, nullptr);
    input_.reset();
    overlay_.reset();
    renderer_.reset();
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

int WindowRunner::run() {
    std::string error;
    if (!options_.frameStatsFile.empty() && !frameLog_.open(options_.frameStatsFile, error)) {
        std::fprintf(stderr, "berry-run: %s\n", error.c_str());
        return 2;
    }
    if (!open()) {
        return 1;
    }
    // The sound device is opened once the first frame is on screen (see openDevices): music
    // asked for until then waits for it.
    auto deferred = std::make_unique<engine::DeferredAudioBackend>();
    sound_ = deferred.get();
    std::unique_ptr<engine::AudioBackend> audio = std::move(deferred);
    if (!options_.traceFile.empty()) {
        // The trace hears the game's sound calls as a headless run's does.
        audio = std::make_unique<engine::RecordingAudioBackend>(std::move(audio));
    }
    engine::AudioEngine::instance().setBackend(std::move(audio));
    engine::Director& director = engine::Director::instance();
    director.setView(engine::View::create("Berry Run", GameApplication::kDesignSize));
    resized();
    director.setRenderer(overlay_.get());
    director.setRenderEveryFrame(false);
    // A screen where nothing moves costs no drawing and no present.
    director.setDrawOnlyChanges(true);
    // So are the downloads the first screen asks for (see openDevices).
    engine::HttpClient::instance().hold();
    hooks_.beforeLaunch();
    engine::Application::instance()->applicationDidFinishLaunching();
    hooks_.afterLaunch();
    // The GPU starts once the first screen has asked for its images, which decode meanwhile.
    // What the display answers is the host's, as the sound device's is (see openDevices).
    const engine::Size launchedAt = renderer_->outputSize();
    const engine::LogSink game = engine::setLogSink(nullptr);
    const bool started = renderer_->start();
    engine::setLogSink(game);
    if (!started) {
        return 1;
    }
    // Set only now: starting GL made the window anew, which dropped an earlier hint, and a
    // window manager needs it to stop a drag below the sizes settings.json keeps.
    SDL_SetWindowMinimumSize(window_, WindowSettings::kMinWidth, WindowSettings::kMinHeight);
    if (renderer_->outputSize() != launchedAt) {
        resized();
    }
    startTicks_ = clock_.now();
    loop();
    const bool statsWritten = frameLog_.close();
    rememberWindowed();
    settings_.fullScreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    (void)playerOptions_.save(); // a failure is logged
    return statsWritten ? 0 : 1;
}

bool WindowRunner::open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "berry-run: cannot start the display: %s\n", SDL_GetError());
        return false;
    }
    if (const auto size = options_.windowSize) {
        // Asked for a size: a window of that size, where the last one stood.
        settings_.width = size->width;
        settings_.height = size->height;
        settings_.fullScreen = false;
    }
    int x = 0;
    int y = 0;
    placeOnDisplay(x, y);
    const Uint32 full = settings_.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    window_ = SDL_CreateWindow("Berry Run", x, y, settings_.width, settings_.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | full);
    if (!window_) {
        std::fprintf(stderr, "berry-run: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    if (settings_.fullScreen && !FullScreenCheck::available(window_)) {
        // Kept from a desktop that offers full screen: here the window would keep its own
        // size while SDL reported the display's.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, settings_.width, settings_.height);
        settings_.fullScreen = false;
    }
    renderer_ = engine::WindowRenderer::create(window_);
    overlay_ = std::make_unique<OverlayRenderer>(*renderer_, host_);
    playerOptions_.setFullScreenHandler([this](bool full) { setFullScreen(full); });
    keys_ = std::make_unique<KeyBindings>(engine::FileUtils::instance().getWritablePath(),
                                          [this] { input_->setKeys(keys_->keyMap()); });
    pads_ = std::make_unique<PadBindings>(playerOptions_,
                                          [this] { input_->setButtons(pads_->buttons()); });
    input_ = std::make_unique<engine::SdlInput>(inputSink_, keys_->keyMap());
    input_->setButtons(pads_->buttons());
    playerOptions_.setSetups(keys_.get(), pads_.get());
    return true;
}

void WindowRunner::loop() {
    engine::Director& director = engine::Director::instance();
    while (pollEvents() && !director.hasEnded()) {
        if (inBackground_ || !director.isAnimating()) {
            loop_.reset();
            if (redraw_) {
                overlay_->drawNow();
                redraw_ = false;
            }
            clock_.wait(clock_.ticksPerSecond() / 10);
            continue;
        }
        int due = loop_.stepsDue(clock_.now());
        if (options_.frames) {
            due = static_cast<int>(std::min<std::uint64_t>(due, *options_.frames - stepsRun_));
        }
        if (due == 0) {
            clock_.wait(loop_.ticksUntilNextStep());
            continue;
        }
        const int dropped = loop_.droppedSteps();
        steps(due);
        openDevices();
        if (!options_.frameStatsFile.empty()) {
            const auto ticks = clock_.now() - startTicks_;
            frameLog_.record(static_cast<double>(ticks) /
                                 static_cast<double>(clock_.ticksPerSecond()),
                             due, dropped, director.lastFrameDrawn());
        }
        if (options_.frames && stepsRun_ >= *options_.frames) {
            break;
        }
    }
}

// The counter goes up after afterFrame, so at 7 the hook is told 7 and the next step is 8. The
// host steps before the hook, which lets a trace line include what the host did in that step.
void WindowRunner::steps(int count) {
    // Only the last step of the batch is drawn; presenting it waits for the display.
    engine::FrameLoop::run(
        count,
        [this] {
            host_.step();
            hooks_.afterFrame(stepsRun_);
            ++stepsRun_;
        },
        [this] { hooks_.beforeFrame(stepsRun_); });
    redraw_ = false;
}

void WindowRunner::openDevices() {
    if (sound_ && !sound_->attached()) {
        // Pads already plugged in are reported as added once the subsystem starts.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            std::fprintf(stderr, "berry-run: no game controllers: %s\n", SDL_GetError());
        }
        // What the device answers is the host's, not the game's: a headless replay of a trace
        // has no device, so its log line goes to stderr alone, as it did before the launch.
        const engine::LogSink game = engine::setLogSink(nullptr);
        std::unique_ptr<engine::AudioBackend> device = engine::MixerAudioBackend::open();
        engine::setLogSink(game);
        sound_->attach(std::move(device));
        engine::HttpClient::instance().release();
    }
}

bool WindowRunner::resizeWindow(int width, int height) {
    if (!window_) {
        return false;
    }
    SDL_SetWindowFullscreen(window_, 0);
    // A size larger than the display's usable part is fitted into it, as at the start.
    WindowSettings size;
    size.width = width;
    size.height = height;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &usable) == 0) {
        size.fitInto(usable.x, usable.y, usable.w, usable.h);
    }
    SDL_SetWindowSize(window_, size.width, size.height);
    return true;
}

// A failure goes both to the log and onto the screen; a reload that works says nothing here.
void WindowRunner::reloadMap() {
    std::string error;
    if (!MapReload::reload(error)) {
        engine::log("F5: %s", error.c_str());
        host_.showMessage(error);
    }
}

bool WindowRunner::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            return false;
        }
        if (event.type == SDL_WINDOWEVENT) {
            windowEvent(event.window);
        } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) {
            if (!event.key.repeat) {
                toggleFullScreen();
            }
        } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F5) {
            if (!event.key.repeat) {
                reloadMap();
            }
        } else if ((event.type == SDL_KEYDOWN && !event.key.repeat &&
                    keys_->keyPressed(event.key.keysym.sym)) ||
                   (event.type == SDL_CONTROLLERBUTTONDOWN &&
                    pads_->buttonPressed(event.cbutton.button))) {
            // The options panel waited for this key or button; the game does not hear it.
        } else if (event.type == SDL_CONTROLLERAXISMOTION &&
                   (keys_->waiting() || pads_->waiting())) {
            // The stick is not set up (it always steers, as the arrows do): while a box waits it
            // reads as centred, so it neither moves the ring off the box nor stays held after.
            SDL_Event centred = event;
            centred.caxis.value = 0;
            input_->handle(centred);
        } else if (!(event.type == SDL_KEYUP &&
                     (event.key.keysym.sym == SDLK_F11 || event.key.keysym.sym == SDLK_F5))) {
            input_->handle(event);
        }
    }
    return true;
}

void WindowRunner::windowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        resized();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // What the window showed may be gone.
        redraw_ = true;
        engine::Director::instance().requestRedraw();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        minimised_ = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        minimised_ = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        break;
    default:
        return;
    }
    updateBackground();
}

void WindowRunner::resized() {
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    const engine::Size output = renderer_->outputSize();
    input_->setWindowSize(windowW, windowH, static_cast<int>(output.width),
                          static_cast<int>(output.height));
    engine::Director::instance().resizeFrame(output);
    engine::Director::instance().requestRedraw(); // also at the same size: a new full screen
    redraw_ = true;
    hooks_.frameResized(static_cast<int>(output.width), static_cast<int>(output.height));
}

void WindowRunner::toggleFullScreen() {
    setFullScreen(!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP));
}

void WindowRunner::setFullScreen(bool full) {
    if (full && !FullScreenCheck::available(window_)) {
        // Switched anyway, the game would lay out for the display inside a window that kept
        // its size, and keep "full screen" for the next start.
        host_.showMessage(kNoFullScreen);
        settings_.fullScreen = false; // the options panel shows it
        engine::Director::instance().requestRedraw();
        return;
    }
    rememberWindowed();
    SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!full) {
        // A window manager without full screen (none, twm) never answers the switch, so SDL
        // would go on reporting the display's size for a window that kept its own: the size
        // from before is set again, and the layout follows it.
        SDL_SetWindowSize(window_, settings_.width, settings_.height);
        resized();
    }
    engine::Director::instance().requestRedraw();
    settings_.fullScreen = full; // the options panel shows it
}

void WindowRunner::rememberWindowed() {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        return; // the full-screen size is not the window's own
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowSize(window_, &settings_.width, &settings_.height);
    SDL_GetWindowPosition(window_, &x, &y);
    // The position is the inside's, but a window manager puts the frame where a new window
    // asks to be: without the borders taken off it would creep down by its title bar per run.
    int top = 0;
    int left = 0;
    // Zero means the borders are known. With the inside at y 130 and a title bar of 30, 100 is
    // stored; otherwise the position is kept as read.
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        x -= left;
        y -= top;
    }
    settings_.x = x;
    settings_.y = y;
}

void WindowRunner::placeOnDisplay(int& x, int& y) {
    // The display that shows enough of the kept place; a place on a display unplugged since
    // would leave the window where nobody can see it, so it is dropped.
    int display = -1;
    if (settings_.x && settings_.y) {
        const SDL_Rect window{*settings_.x, *settings_.y, settings_.width, settings_.height};
        for (int i = 0; i < SDL_GetNumVideoDisplays() && display < 0; ++i) {
            SDL_Rect bounds;
            SDL_Rect shown;
            if (SDL_GetDisplayBounds(i, &bounds) == 0 &&
                SDL_IntersectRect(&window, &bounds, &shown) && shown.w >= 100 && shown.h >= 50) {
                display = i;
            }
        }
    }
    if (display < 0) {
        settings_.x.reset();
        settings_.y.reset();
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(std::max(display, 0), &usable) == 0) {
        settings_.fitInto(usable.x, usable.y, usable.w, usable.h);
    }
    x = settings_.x.value_or(SDL_WINDOWPOS_CENTERED);
    y = settings_.y.value_or(SDL_WINDOWPOS_CENTERED);
}

void WindowRunner::updateBackground() {
    const bool background = minimised_ || !focused_;
    if (background == inBackground_) {
        return;
    }
    inBackground_ = background;
    engine::Application* app = engine::Application::instance();
    if (background) {
        // Keys and touches held now would never be let go of.
        input_->releaseAll();
        app->applicationDidEnterBackground();
        // Entering the background may have opened the pause panel; the window draws only
        // when asked while away, and the player looking at it should see the level paused.
        redraw_ = true;
    } else {
        app->applicationWillEnterForeground();
    }
    hooks_.appMoved(background);
}

} // namespace desktop
