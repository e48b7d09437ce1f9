/*
 * Launches the game and steps it frame by frame without a window, saving pictures of chosen frames
 * as PNG files. run() first settles what can fail, the picture folder and the frame size, and then
 * launches and hands over to loop(). Each turn of loop() goes hook, step, hook, picture, so a
 * picture shows the frame after its input was applied. The surface's count of drawn frames tells
 * capture() whether the step has already drawn.
 */
#include "hosts/desktop/HeadlessRunner.h"

#include "engine/backend/SoftwareRenderer.h"
#include "engine/core/Director.h"
#include "hosts/desktop/HeadlessSession.h"
#include "hosts/desktop/OverlayRenderer.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace desktop {

int HeadlessRunner::run() {
    if (!options_.screenshotDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options_.screenshotDir, error);
        if (error) {
            std::fprintf(stderr, "berry-run: cannot make \"%s\": %s\n",
                         options_.screenshotDir.c_str(), error.message().c_str());
            return 1;
        }
    }
    if (const auto size = options_.windowSize;
        size && !session_.resizeFrame(size->width, size->height)) {
        std::fprintf(stderr, "berry-run: cannot make a %d x %d frame\n", size->width, size->height);
        return 1;
    }
    hooks_.beforeLaunch();
    HeadlessSession::launch();
    hooks_.afterLaunch();
    return loop() ? 0 : 1;
}

bool HeadlessRunner::loop() {
    engine::SoftwareRenderer& surface = session_.surface();
    engine::Director& director = engine::Director::instance();
    // Zero frames skips the loop entirely; a requested screenshot is then still taken below, of
    // the state right after the launch.
    const std::uint64_t frames = options_.frames.value_or(Options::kDefaultMaxFrames);
    const auto start = std::chrono::steady_clock::now();
    bool pictures = true;
    bool screenshotWritten = false;
    std::uint64_t drawnBefore = surface.framesDrawn();
    for (std::uint64_t frame = 0; frame < frames && !director.hasEnded(); ++frame) {
        hooks_.beforeFrame(frame);
        const bool every = wantsEvery(frame);
        // With 60 frames this holds at frame 59.
        const bool last = frame + 1 == frames && !options_.screenshot.empty();
        drawnBefore = surface.framesDrawn();
        session_.step(every || last);
        hooks_.afterFrame(frame);
        if (every) {
            // capture() stands left of && so that it still runs after an earlier picture failed;
            // one failure keeps the result false to the end.
            pictures = capture(drawnBefore, everyPath(frame)) && pictures;
        }
        if (last) {
            pictures = capture(drawnBefore, options_.screenshot) && pictures;
            screenshotWritten = true;
        }
        if (options_.realtime) {
            const std::chrono::duration<double> step(director.animationInterval());
            // The deadline counts from the start, not from the previous frame, so one slow frame
            // does not delay all later ones. At an interval of 1/60 s, frame 59 waits until one
            // second after the start.
            std::this_thread::sleep_until(start + step * (frame + 1));
        }
    }
    // The app ended before the frame that was to be the last: picture it as it stands.
    if (!options_.screenshot.empty() && !screenshotWritten) {
        pictures = capture(drawnBefore, options_.screenshot) && pictures;
    }
    return pictures;
}

bool HeadlessRunner::capture(std::uint64_t drawnBefore, const std::string& path) {
    // A frame without a step (the app paused or ended) was not drawn by the Director.
    if (session_.surface().framesDrawn() == drawnBefore) {
        session_.overlay().drawNow();
    }
    return session_.surface().savePng(path);
}

bool HeadlessRunner::wantsEvery(std::uint64_t frame) const {
    // The first test also keeps the remainder from dividing by zero. A value of 10 picks frames 0,
    // 10, 20 and so on.
    return options_.screenshotEvery > 0 && frame % options_.screenshotEvery == 0;
}

std::string HeadlessRunner::everyPath(std::uint64_t frame) const {
    char name[40];
    // Frame 120 becomes frame_000120.png. Six digits are a minimum, and the longest 64-bit number
    // still fits in the 40 characters.
    std::snprintf(name, sizeof name, "frame_%06" PRIu64 ".png", frame);
    return (std::filesystem::path(options_.screenshotDir) / name).string();
}

} // namespace desktop
