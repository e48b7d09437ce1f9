#include "hosts/web/WebHost.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/DeferredAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "engine/scene/Node.h"
#include "game/app/ControlMap.h"
#include "game/app/GameApplication.h"
#include "game/services/HttpClientUtil.h"
#include "hosts/desktop/InputScript.h"
#include "hosts/web/WebAudioBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace web {

WebHost::WebHost(const desktop::Options& options, bool fast) : options_(options), fast_(fast) {}

WebHost::~WebHost() {
    driver_.reset();
    if (services_) {
        services_->shutDown();
    }
}

bool WebHost::open(std::string& error) {
    services_ = std::make_unique<desktop::DesktopServices>(std::vector<std::string>{"/assets"},
                                                           options_.dataDir);
    // The page's sound is set up once the first frame is on screen (see frame): reading and
    // wrapping the music track should not hold the first picture back.
    auto deferred = std::make_unique<engine::DeferredAudioBackend>();
    sound_ = deferred.get();
    std::unique_ptr<engine::AudioBackend> audio = std::move(deferred);
    if (!options_.traceFile.empty()) {
        // The trace hears the game's sound calls as a desktop run's does.
        audio = std::make_unique<engine::RecordingAudioBackend>(std::move(audio));
    }
    engine::AudioEngine::instance().setBackend(std::move(audio));
    if (!options_.configUrl.empty()) {
        HttpClientUtil::getInstance()->setBaseUrl(options_.configUrl);
    }
    keys_.loadOverrides(engine::FileUtils::instance().getWritablePath() + "keys.json",
                        ControlMap::fileNames());
    driver_ = std::make_unique<desktop::DriverHooks>();
    // A page cannot give itself another size: a script's resize is reported and skipped.
    if (!driver_->load(options_, services_->host(), nullptr, error)) {
        return false;
    }
    for (desktop::FrameHook* hook : driver_->hooks()) {
        hooks_.add(hook);
    }
    return true;
}

void WebHost::resize(int width, int height) {
    if (width <= 0 || height <= 0 || !services_) {
        return;
    }
    engine::Director& director = engine::Director::instance();
    const engine::Size frame(static_cast<float>(width), static_cast<float>(height));
    renderer_.contextCreated();
    renderer_.setOutputSize(width, height);
    if (director.view()) {
        director.resizeFrame(frame);
        // A canvas given its size again is cleared, even at the size it had.
        director.requestRedraw();
        hooks_.frameResized(width, height);
        return;
    }
    director.setView(engine::View::create("Berry Run", GameApplication::kDesignSize));
    director.resizeFrame(frame);
    director.setRenderer(&renderer_);
    director.setRenderEveryFrame(false);
    // An animation frame that draws nothing leaves the canvas as it was: a page where
    // nothing moves costs the fixed step alone.
    director.setDrawOnlyChanges(true);
    hooks_.frameResized(width, height);
    hooks_.beforeLaunch();
    desktop::DesktopServices::launch();
    hooks_.afterLaunch();
    launched_ = true;
}

bool WebHost::frame(double nowMs) {
    engine::Director& director = engine::Director::instance();
    if (finished_ || director.hasEnded()) {
        finish();
        return false;
    }
    if (stepsRun_ > 0 && sound_ && !sound_->attached()) {
        // An earlier animation frame drew, and the browser has shown it since.
        sound_->attach(std::make_unique<WebAudioBackend>());
    }
    if (!launched_ || away_) {
        loop_.reset();
        return true;
    }
    pads_.poll();
    if (fast_) {
        // As the desktop's headless run steps: every frame, drawing only the last of the
        // batch, so a replay gives the same trace as there.
        const double start = emscripten_get_now();
        while (wantsMore() && !director.hasEnded()) {
            const bool last = emscripten_get_now() - start >= kFastBudgetMs ||
                              (options_.frames && stepsRun_ + 1 >= *options_.frames);
            hooks_.beforeFrame(stepsRun_);
            if (director.isAnimating()) {
                engine::FrameLoop::step(last);
            }
            services_->host().step();
            hooks_.afterFrame(stepsRun_);
            ++stepsRun_;
            if (last) {
                break;
            }
        }
    } else if (director.isAnimating()) {
        int due = loop_.stepsDue(static_cast<std::int64_t>(std::llround(nowMs * 1000)));
        dropped_ += static_cast<std::uint64_t>(loop_.droppedSteps());
        if (options_.frames) {
            due = static_cast<int>(std::min<std::uint64_t>(due, *options_.frames - stepsRun_));
        }
        steps(due);
    } else {
        loop_.reset();
    }
    if (!wantsMore() || director.hasEnded()) {
        finish();
        return false;
    }
    return true;
}

void WebHost::steps(int count) {
    engine::FrameLoop::run(
        count,
        [this] {
            services_->host().step();
            hooks_.afterFrame(stepsRun_);
            ++stepsRun_;
        },
        [this] { hooks_.beforeFrame(stepsRun_); });
}

bool WebHost::wantsMore() const {
    return !options_.frames || stepsRun_ < *options_.frames;
}

void WebHost::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    // Closes the trace and the recording, so the page can read them whole.
    driver_.reset();
    releaseHeld();
}

void WebHost::touch(int kind, int id, float x, float y) {
    if (!launched_ || away_ || kind < 0 || kind > static_cast<int>(engine::TouchKind::Cancelled)) {
        return;
    }
    const auto touchKind = static_cast<engine::TouchKind>(kind);
    const engine::Vec2 pixel(x, y);
    if (touchKind == engine::TouchKind::Began) {
        if (touches_.count(id)) {
            return;
        }
        touches_[id] = pixel;
    } else {
        auto found = touches_.find(id);
        if (found == touches_.end()) {
            // The mouse moving with no button held touches nothing, but shows it in use.
            if (touchKind == engine::TouchKind::Moved && id == 0) {
                sink_.pointerMoved();
            }
            return;
        }
        if (touchKind == engine::TouchKind::Moved) {
            found->second = pixel;
        } else {
            touches_.erase(found);
        }
    }
    sink_.touch(touchKind, id, pixel);
}

void WebHost::key(const std::string& code, bool down) {
    if (!launched_ || away_) {
        return;
    }
    const engine::KeyCode mapped = keys_.lookup(code);
    if (mapped == engine::KeyCode::None) {
        return;
    }
    if (down) {
        held_.press(mapped);
    } else {
        held_.release(mapped);
    }
}

void WebHost::setAway(bool away) {
    if (away == away_ || !launched_ || engine::Director::instance().hasEnded()) {
        away_ = away;
        return;
    }
    away_ = away;
    loop_.reset();
    engine::Application* app = engine::Application::instance();
    if (away) {
        // Keys and touches held now would never be let go of.
        releaseHeld();
        app->applicationDidEnterBackground();
    } else {
        app->applicationWillEnterForeground();
        engine::Director::instance().requestRedraw(); // a hidden page's canvas may be dropped
    }
    hooks_.appMoved(away);
}

void WebHost::contextRestored() {
    renderer_.contextCreated();
    if (launched_) {
        engine::Director::instance().requestRedraw();
        engine::Director::instance().setNextFrameRendered();
    }
}

std::string WebHost::widgetBox(const std::string& name) {
    engine::Node* widget = desktop::InputScript::topmostShown(name);
    const engine::View* view = engine::Director::instance().view();
    if (!widget || !view) {
        return "";
    }
    // The node's own box and those of everything shown under it (a menu's items).
    float left = 0;
    float right = 0;
    float low = 0;
    float high = 0;
    bool any = false;
    widget->forEachInDrawOrder([&](engine::Node* node) {
        const engine::Size size = node->contentSize();
        if (!node->isVisible() || size.width <= 0 || size.height <= 0) {
            return;
        }
        for (const engine::Vec2 corner :
             {engine::Vec2(0, 0), engine::Vec2(size.width, size.height)}) {
            const engine::Vec2 at = node->convertToWorldSpace(corner);
            left = any ? std::min(left, at.x) : at.x;
            right = any ? std::max(right, at.x) : at.x;
            low = any ? std::min(low, at.y) : at.y;
            high = any ? std::max(high, at.y) : at.y;
            any = true;
        }
    });
    if (!any) {
        return "";
    }
    const engine::Vec2 offset = view->viewportOffset();
    const float scale = view->scale();
    const float frameHeight = view->frameSize().height;
    char json[160];
    std::snprintf(json, sizeof json, "{\"x\":%.1f,\"y\":%.1f,\"width\":%.1f,\"height\":%.1f}",
                  left * scale + offset.x, frameHeight - (high * scale + offset.y),
                  (right - left) * scale, (high - low) * scale);
    return json;
}

void WebHost::releaseHeld() {
    for (const auto& [id, pixel] : touches_) {
        sink_.touch(engine::TouchKind::Cancelled, id, pixel);
    }
    touches_.clear();
    pads_.releaseAll();
    held_.releaseAll();
}

} // namespace web
