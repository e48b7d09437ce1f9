/*
 * Requests from the game come in through goAppStore and goSpecificPlatfrom, which log them, set
 * flags and countdowns, and then pass them on to the listener. step() runs the countdowns down and
 * draw() paints whatever those fields say is up, so the two meet only in that state. Requests and
 * countdowns that alter the picture also ask the Director for a redraw. Textures for the texts are
 * made on first use and kept by text and size.
 */
#include "hosts/desktop/HostActivity.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>

namespace desktop {

namespace {

// The request codes as the host activity knows them.
enum Code : int {
    // The values arrive from the game as plain ints. 7 has no name here, so in goSpecificPlatfrom
    // it takes the default branch: logged and reported, nothing shown.
    kAdUnit1 = 1,
    kAdUnit2 = 2,
    kFullScreenAd = 3,
    kShowBanner = 4,
    kHideBanner = 5,
    kStartAd = 6,
    kOpenAppPage = 8,
    kRateApp = 9,
};

constexpr float kBannerHeight = 50;
constexpr float kNoticeHeight = 44;
// The ad notice fits in the 16-pixel margin the screens leave above their corner buttons.
constexpr float kAdNoticeHeight = 15;
constexpr float kAdNoticeWidth = 150;
// Left free at both sides of a text: the 150-wide ad notice leaves 150 - 2 * 8 = 134 for its
// words.
constexpr float kTextMargin = 8;

} // namespace

void HostActivity::goAppStore(int code, const std::string& text) {
    engine::platformLog(engine::LogPriority::Info, "host", "goAppStore(%d, \"%s\")", code,
                        text.c_str());
    if (code == kOpenAppPage && showAdAreas_) {
        showNotice("App store: " + text);
    }
    // Codes 1 and 2 hand over ad-unit identifiers: nothing to show.
    report({"goAppStore", code, text});
}

void HostActivity::goSpecificPlatfrom(int code) {
    engine::platformLog(engine::LogPriority::Info, "host", "androidPlatfrom(%d)", code);
    switch (code) {
    case kFullScreenAd:
    case kStartAd:
        // A request while the notice is up starts the count again at 120 instead of adding to it.
        // The count runs with the ad areas off too, so isAdShown() answers the same either way.
        adSteps_ = kAdSteps;
        overlayChanged(showAdAreas_);
        break;
    case kShowBanner:
    case kHideBanner:
        // The comparison needs the old banner_, so it comes before the assignment. Showing a
        // banner that is already up asks for no redraw.
        overlayChanged(showAdAreas_ && banner_ != (code == kShowBanner));
        banner_ = code == kShowBanner;
        break;
    case kRateApp:
        if (showAdAreas_) {
            showNotice("App store: this game's page");
        }
        break;
    default:
        engine::platformLog(engine::LogPriority::Info, "host", "request %d: nothing to show", code);
        break;
    }
    report({"androidPlatfrom", code, ""});
}

void HostActivity::report(const HostRequest& request) {
    // Calling an empty std::function throws, and a run without a listener is normal.
    if (listener_) {
        listener_(request);
    }
}

void HostActivity::progressNotSaved(const std::string& reason) {
    // Nothing here clears the flag, so a later failure with another reason leaves the current
    // notice alone.
    if (!toldNotSaved_) {
        toldNotSaved_ = true;
        showNotice("Progress can't be saved: " + reason);
    }
}

void HostActivity::showNotice(const std::string& text) {
    // There is no queue: a new text replaces the one that is up and gets the full 180 steps.
    notice_ = text;
    noticeSteps_ = kNoticeSteps;
    overlayChanged(true);
}

void HostActivity::step() {
    if (adSteps_ > 0) {
        --adSteps_;
        // The picture changes only when the count reaches 0, on the 120th step after the request;
        // the steps between need no redraw.
        overlayChanged(showAdAreas_ && adSteps_ == 0);
    }
    if (noticeSteps_ > 0) {
        --noticeSteps_;
        overlayChanged(noticeSteps_ == 0);
    }
}

void HostActivity::overlayChanged(bool changed) {
    // The overlay is drawn over the scene's frame, outside what the Director compares: a
    // window that draws only what changed must be told to draw.
    if (changed) {
        engine::Director::instance().requestRedraw();
    }
}

void HostActivity::draw(engine::Renderer& renderer, const engine::Rect& visible) {
    if (banner_ && showAdAreas_) {
        const engine::Rect strip(visible.minX(), visible.minY(), visible.size.width, kBannerHeight);
        renderer.fillRect(strip, {40, 40, 48, 255});
        drawText(renderer, "Banner ad", 28, strip, {230, 230, 230});
    }
    if (noticeSteps_ > 0) {
        // y grows upwards here, so maxY() is the top edge and the banner's minY() the bottom one.
        const engine::Rect strip(visible.minX(), visible.maxY() - kNoticeHeight, visible.size.width,
                                 kNoticeHeight);
        renderer.fillRect(strip, {20, 90, 160, 230});
        drawText(renderer, notice_, 26, strip, {255, 255, 255});
    }
    // Drawn last, so the small box stays visible on top of the taller notice strip when both are
    // up.
    if (adSteps_ > 0 && showAdAreas_) {
        const engine::Rect corner(visible.maxX() - kAdNoticeWidth, visible.maxY() - kAdNoticeHeight,
                                  kAdNoticeWidth, kAdNoticeHeight);
        renderer.fillRect(corner, {40, 40, 48, 200});
        drawText(renderer, "Full-screen ad", 12, corner, {230, 230, 230});
    }
}

void HostActivity::drawText(engine::Renderer& renderer, const std::string& text, float size,
                            const engine::Rect& box, engine::Color3B color) {
    // The size is part of the key because the same words at another size need another texture.
    const auto key = std::make_pair(text, size);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        const std::string font = engine::FileUtils::instance().fullPathForFilename(kFontFile);
        engine::Texture* texture = font.empty() ? nullptr : renderer.renderText(font, size, text);
        // A missing font is remembered as well: the boxes alone still show the request.
        it = texts_.emplace(key, texture).first;
    }
    engine::Texture* texture = it->second.get();
    if (!texture) {
        return;
    }
    const auto w = static_cast<float>(texture->width());
    const auto h = static_cast<float>(texture->height());
    // A long text (a map's error) is made smaller until it fits across its box.
    const float scale = std::min(1.0f, (box.size.width - 2 * kTextMargin) / w);
    engine::DrawQuad quad;
    quad.texture = texture;
    quad.source = engine::Rect(0, 0, w, h);
    quad.destination =
        engine::Rect(box.midX() - w * scale / 2, box.midY() - h * scale / 2, w * scale, h * scale);
    quad.color = color;
    renderer.draw(quad);
}

} // namespace desktop
