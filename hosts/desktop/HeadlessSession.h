#pragma once

#include "hosts/desktop/DesktopServices.h"
#include "hosts/desktop/HostActivity.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class RecordingAudioBackend;
class SoftwareRenderer;
} // namespace engine

namespace desktop {

class OverlayRenderer;

// The game with no window and no sound card, set up the one way that the headless driver,
// the replay worker, the tests and the benchmarks share: the desktop's services, the
// recording audio backend, a software surface of the game's design size with a view on it,
// and a Director that draws, through the host's overlay, only the frames announced.
class HeadlessSession {
public:
    HeadlessSession();
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // writableDir "" keeps the default writable directory. False with a message when the
    // surface cannot be made.
    [[nodiscard]] bool open(const std::vector<std::string>& assetRoots,
                            const std::string& writableDir, std::string& error);
    // The same on a fresh writable directory /tmp/berry-NAME-XXXXXX/, removed by close().
    [[nodiscard]] bool openTemporary(const std::vector<std::string>& assetRoots,
                                     const std::string& name, std::string& error);
    // Empties the Director and every cache, unwires the services; a temporary writable
    // directory is removed and the default one used again.
    void close();

    // As after a new process start: no scene, drawing on the surface, back at the design
    // size, through a fresh view.
    void resetDirector();
    // The surface becomes width x height as a window would: before a launch the game opens
    // at that size, after it the running screens are fitted again. False when the surface
    // cannot be made (logged).
    [[nodiscard]] bool resizeFrame(int width, int height);
    // The app's launch hook.
    static void launch() { DesktopServices::launch(); }
    // One frame: the game's step while it animates (drawn when `draw`), then the host's.
    void step(bool draw = false);

    HostActivity& host() { return services_->host(); }
    DesktopOptions& options() { return services_->options(); }
    engine::SoftwareRenderer& surface() { return *surface_; }
    OverlayRenderer& overlay() { return *overlay_; }
    engine::RecordingAudioBackend* audio() const { return audio_; }
    // The temporary writable directory, ending with "/"; "" for open().
    const std::string& temporaryDir() const { return temporaryDir_; }

private:
    std::unique_ptr<DesktopServices> services_;
    std::unique_ptr<engine::SoftwareRenderer> surface_;
    std::unique_ptr<OverlayRenderer> overlay_;
    engine::RecordingAudioBackend* audio_ = nullptr;
    std::string temporaryDir_;
};

} // namespace desktop
