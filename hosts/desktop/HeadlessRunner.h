#pragma once

#include "hosts/desktop/FrameHooks.h"
#include "hosts/desktop/Options.h"

#include <cstdint>
#include <string>

namespace desktop {

class HeadlessSession;

// The headless driver's run on an open session: one fixed step per frame (`FrameLoop`), as
// fast as the machine allows or paced with --realtime, the hooks around each frame, and
// drawing only for the frames that are captured.
class HeadlessRunner {
public:
    HeadlessRunner(const Options& options, HeadlessSession& session)
        : options_(options), session_(session) {}

    // Not owned; called around every frame in the order added.
    void addHook(FrameHook* hook) { hooks_.add(hook); }

    // Launches the app and runs it; the process exit code (non-zero when a picture could not
    // be made or written).
    int run();

private:
    bool loop();
    bool capture(std::uint64_t drawnBefore, const std::string& path);
    bool wantsEvery(std::uint64_t frame) const;
    std::string everyPath(std::uint64_t frame) const;

    const Options& options_;
    HeadlessSession& session_;
    FrameHooks hooks_;
};

} // namespace desktop
