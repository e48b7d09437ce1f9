#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Renderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// Frame timing of the window. The readout the Director asks for with setDisplayStats(true):
// frames drawn per second of wall-clock time, in the lower-left corner, refreshed once a
// second. The log (--frame-stats): each displayed frame's time, the steps it ran and the
// steps the fixed-step loop dropped before it, written as CSV.
class FrameStats {
public:
    // Counts a finished frame and draws the readout over it.
    void frameDrawn(engine::Renderer& renderer, const engine::Rect& visible);

    // A displayed frame, `seconds` after the run began.
    void record(double seconds, int steps, int dropped) {
        samples_.push_back({seconds, steps, dropped});
    }
    // "frame,time_ms,interval_ms,steps,dropped", a line per recorded frame; false with the
    // reason in `error` when the file cannot be written.
    [[nodiscard]] bool writeCsv(const std::string& path, std::string& error) const;

private:
    struct Sample {
        double seconds;
        int steps;
        int dropped;
    };
    std::vector<Sample> samples_;

    std::uint64_t windowStart_ = 0; // SDL ticks when the counted second began
    int frames_ = 0;
    engine::RefPtr<engine::Texture> text_;
};

} // namespace desktop
