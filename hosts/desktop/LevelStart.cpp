#include "hosts/desktop/LevelStart.h"

#include "engine/core/Director.h"
#include "game/app/HostApi.h"

#include <cstdio>

namespace desktop {

LevelStart::~LevelStart() {
    if (!mapFile_.empty()) {
        HostApi::playLevelMaps(); // a later run in this process plays the game's own
    }
}

void LevelStart::beforeFrame(std::uint64_t frame) {
    if (frame == 0) {
        start();
    }
}

void LevelStart::start() {
    if (started_ || level_ == 0) {
        return;
    }
    started_ = true;
    const bool shown = HostApi::startLevel(level_, mapFile_);
    // A step of no time swaps the level in, so frame 0 is already the level's.
    engine::Director::instance().mainLoop(0);
    if (!shown) {
        failed_ = true;
        std::fprintf(stderr, "berry-run: level %d cannot be played%s%s (see the log)\n", level_,
                     mapFile_.empty() ? "" : " on ", mapFile_.c_str());
    }
}

void LevelStart::afterFrame(std::uint64_t /*frame*/) {
    if (level_ != 0 && stopWhenLeft_ && !HostApi::isLevelRunning()) {
        engine::Director::instance().end();
    }
}

} // namespace desktop
