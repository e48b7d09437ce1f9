#pragma once

#include "hosts/desktop/FrameHook.h"
#include "hosts/desktop/HostActivity.h"
#include "hosts/desktop/Options.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class SoftwareRenderer;
}

namespace desktop {

class OverlayRenderer;

// The game with no window: a 960 x 540 software surface, the recording audio backend, one
// fixed step per frame (`FrameLoop`), and drawing only for the frames that are captured.
class HeadlessRunner {
public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;

    HeadlessRunner(const Options& options, HostActivity& host) : options_(options), host_(host) {}

    // Not owned; called around every frame in the order added.
    void addHook(FrameHook* hook) { hooks_.push_back(hook); }

    // Launches the app and runs it; the process exit code (non-zero when a picture could not
    // be made or written).
    int run();

private:
    bool loop(engine::SoftwareRenderer& surface, OverlayRenderer& overlay);
    bool capture(engine::SoftwareRenderer& surface, OverlayRenderer& overlay,
                 std::uint64_t drawnBefore, const std::string& path);
    bool wantsEvery(std::uint64_t frame) const;
    std::string everyPath(std::uint64_t frame) const;

    const Options& options_;
    HostActivity& host_;
    std::vector<FrameHook*> hooks_;
};

} // namespace desktop
