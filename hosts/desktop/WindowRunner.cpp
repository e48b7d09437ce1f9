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
#include "engine/platform/FileUtils.h"
#include "game/app/GameApplication.h"
#include "hosts/desktop/OverlayRenderer.h"

#include <algorithm>
#include <cstdio>

namespace desktop {

WindowRunner::WindowRunner(const Options& options, HostActivity& host)
    : options_(options), host_(host),
      loop_(static_cast<std::int64_t>(SDL_GetPerformanceFrequency()), kMaxStepsPerFrame) {}

WindowRunner::~WindowRunner() {
    input_.reset();
    overlay_.reset();
    renderer_.reset();
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

int WindowRunner::run() {
    if (!open()) {
        return 1;
    }
    engine::AudioEngine::instance().setBackend(engine::MixerAudioBackend::open());
    engine::Director& director = engine::Director::instance();
    director.setView(engine::View::create("Berry Run", GameApplication::kDesignSize));
    resized();
    director.setRenderer(overlay_.get());
    director.setRenderEveryFrame(false);
    engine::Application::instance()->applicationDidFinishLaunching();
    loop();
    return 0;
}

bool WindowRunner::open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "berry-run: cannot start the display: %s\n", SDL_GetError());
        return false;
    }
    // The first window shows the design area at one pixel per design pixel.
    const engine::Size size = GameApplication::kDesignSize;
    window_ = SDL_CreateWindow("Berry Run", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(size.width), static_cast<int>(size.height),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::fprintf(stderr, "berry-run: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    renderer_ = engine::WindowRenderer::create(window_);
    if (!renderer_) {
        return false;
    }
    overlay_ = std::make_unique<OverlayRenderer>(*renderer_, host_);
    engine::KeyMap keys = engine::KeyMap::defaults();
    keys.loadOverrides(engine::FileUtils::instance().getWritablePath() + "keys.json");
    input_ = std::make_unique<engine::SdlInput>(inputSink_, std::move(keys));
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
            waitTicks(SDL_GetPerformanceFrequency() / 10);
            continue;
        }
        const int due = loop_.stepsDue(static_cast<std::int64_t>(SDL_GetPerformanceCounter()));
        if (due == 0) {
            waitTicks(static_cast<std::uint64_t>(loop_.ticksUntilNextStep()));
            continue;
        }
        steps(due);
        if (options_.frames && stepsRun_ >= *options_.frames) {
            break;
        }
    }
}

void WindowRunner::steps(int count) {
    // Only the last step of the batch is drawn; presenting it waits for the display.
    stepsRun_ += engine::FrameLoop::run(count, [this] { host_.step(); });
    redraw_ = false;
}

void WindowRunner::waitTicks(std::uint64_t ticks) {
    const std::uint64_t ms = ticks * 1000 / SDL_GetPerformanceFrequency();
    // Waiting on the queue wakes up early for input; the event stays queued for pollEvents.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::clamp<std::uint64_t>(ms, 1, 100)));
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
                const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
        } else if (!(event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_F11)) {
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
        redraw_ = true;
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
    redraw_ = true;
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
    } else {
        app->applicationWillEnterForeground();
    }
}

} // namespace desktop
