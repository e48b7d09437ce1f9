#pragma once

#include "hosts/desktop/FrameHook.h"

#include <string>

namespace desktop {

// --level and --map of a run, through HostApi::startLevel. The app launches as usual (its
// first menu does the run's one-time work); right after the launch the level screen of
// `level` replaces the menu, so the level's first step is frame 0. A map file replaces
// "map/level%d.tmx" in every level screen of the run.
class LevelStart : public FrameHook {
public:
    // level 0: no level is started. With stopWhenLeft the run ends after the first frame
    // that no longer shows a level screen.
    LevelStart(int level, std::string mapFile, bool stopWhenLeft)
        : level_(level), mapFile_(std::move(mapFile)), stopWhenLeft_(stopWhenLeft) {}
    ~LevelStart() override;

    void afterLaunch() override { start(); }
    // Starts the level before frame 0 where no launch was announced.
    void beforeFrame(std::uint64_t frame) override;
    void afterFrame(std::uint64_t frame) override;
    // The level screen could not be shown (the game went back to the menu, after a log
    // line); a headless run then exits with code 2.
    bool failed() const { return failed_; }

private:
    void start();

    int level_;
    bool started_ = false;
    bool failed_ = false;
    std::string mapFile_;
    bool stopWhenLeft_;
};

} // namespace desktop
