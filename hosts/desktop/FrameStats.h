#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Renderer.h"

#include <cstdint>

namespace desktop {

// The frame-rate readout the Director asks for with setDisplayStats(true): frames drawn per
// second of wall-clock time, in the lower-left corner, refreshed once a second.
class FrameStats {
public:
    // Counts a finished frame and draws the readout over it.
    void frameDrawn(engine::Renderer& renderer, const engine::Rect& visible);

private:
    std::uint64_t windowStart_ = 0; // SDL ticks when the counted second began
    int frames_ = 0;
    engine::RefPtr<engine::Texture> text_;
};

} // namespace desktop
