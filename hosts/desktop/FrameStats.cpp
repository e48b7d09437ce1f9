/*
 * Measures the window's frames in two independent ways that share no state. frameDrawn() counts
 * frames and paints a rate over the picture, while open(), record() and close() write one CSV row
 * per frame to a log. Without an open log, record() does nothing.
 */
#include "hosts/desktop/FrameStats.h"

#include "engine/platform/FileUtils.h"
#include "hosts/desktop/HostActivity.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace desktop {

void FrameStats::frameDrawn(engine::Renderer& renderer, const engine::Rect& visible) {
    const std::uint64_t now = SDL_GetTicks64();
    ++frames_;
    // Zero means no count has begun, so the first frame only sets the start.
    if (windowStart_ == 0) {
        windowStart_ = now;
    } else if (now - windowStart_ >= 1000) {
        // Divides by the time really passed, which may exceed a second: 30 frames in 1200 ms give
        // 25.0.
        const double fps = frames_ * 1000.0 / static_cast<double>(now - windowStart_);
        const std::string font =
            engine::FileUtils::instance().fullPathForFilename(HostActivity::kFontFile);
        if (!font.empty()) {
            char line[32];
            std::snprintf(line, sizeof line, "%.1f fps", fps);
            text_ = renderer.renderText(font, 20, line);
        }
        windowStart_ = now;
        frames_ = 0;
    }
    // Empty until the first full second has been measured, and as long as no font is found.
    if (!text_) {
        return;
    }
    const auto w = static_cast<float>(text_->width());
    const auto h = static_cast<float>(text_->height());
    // The 8 and 4 extra pixels leave margins of 4 at each side and 2 above and below the text.
    const engine::Rect box(visible.minX(), visible.minY(), w + 8, h + 4);
    renderer.fillRect(box, {0, 0, 0, 160});
    engine::DrawQuad quad;
    quad.texture = text_.get();
    quad.source = engine::Rect(0, 0, w, h);
    quad.destination = engine::Rect(box.minX() + 4, box.minY() + 2, w, h);
    renderer.draw(quad);
}

bool FrameStats::open(const std::string& path, std::string& error) {
    // The window's: a FIFO's reader that lags never holds the frames up.
    log_ = OutputFile::open("--frame-stats", path, OutputFile::Reader::NeverWaited, error);
    if (log_) {
        log_->write("frame,time_ms,interval_ms,steps,dropped,presented\n");
    }
    return log_ != nullptr;
}

void FrameStats::record(double seconds, int steps, int dropped, bool presented) {
    if (!log_) {
        return;
    }
    // The first row has no earlier frame, so its interval is 0; times of 0.500 and 0.516 s give
    // 16.000.
    const double interval = logged_ == 0 ? 0 : (seconds - lastSeconds_) * 1e3;
    char line[96];
    std::snprintf(line, sizeof line, "%zu,%.3f,%.3f,%d,%d,%d\n", logged_, seconds * 1e3, interval,
                  steps, dropped, presented ? 1 : 0);
    log_->write(line);
    ++logged_;
    lastSeconds_ = seconds;
}

bool FrameStats::close() {
    // No log counts as success, so a repeated call returns true.
    const bool written = !log_ || log_->close();
    log_.reset();
    return written;
}

} // namespace desktop
