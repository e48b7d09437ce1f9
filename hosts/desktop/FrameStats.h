#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Renderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// Frame timing of the window. The readout the Director asks for with setDisplayStats(true):
// frames drawn per second of wall-clock time, in the lower-left corner, refreshed once a
// second. The log (--frame-stats): each frame's time, the steps it ran, the steps the
// fixed-step loop dropped before it and whether it was presented (0 when nothing that shows
// had changed, so nothing was drawn or presented), written as CSV.
class FrameStats {
public:
    // Counts a finished frame and draws the readout over it.
    void frameDrawn(engine::Renderer& renderer, const engine::Rect& visible);

    // A frame, `seconds` after the run began.
    void record(double seconds, int steps, int dropped, bool presented) {
        samples_.push_back({seconds, steps, dropped, presented});
    }
    // "frame,time_ms,interval_ms,steps,dropped,presented", a line per recorded frame; false
    // with the reason in `error` when the file cannot be written.
    [[nodiscard]] bool writeCsv(const std::string& path, std::string& error) const;

private:
    struct Sample {
        double seconds;
        int steps;
        int dropped;
        bool presented;
    };
    std::vector<Sample> samples_;

    std::uint64_t windowStart_ = 0; // SDL ticks when the counted second began
    int frames_ = 0;
    engine::RefPtr<engine::Texture> text_;
};

} // namespace desktop
