#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Renderer.h"
#include "hosts/desktop/OutputFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace desktop {

// Frame timing of the window. The readout the Director asks for with setDisplayStats(true):
// frames drawn per second of wall-clock time, in the lower-left corner, refreshed once a
// second. The log (--frame-stats): each frame's time, the steps it ran, the steps the
// fixed-step loop dropped before it and whether it was presented (0 when nothing that shows
// had changed, so nothing was drawn or presented), written as CSV as the frames pass, so a
// window left open keeps nothing of it in memory.
class FrameStats {
public:
    // Counts a finished frame and draws the readout over it.
    void frameDrawn(engine::Renderer& renderer, const engine::Rect& visible);

    // Starts the log in `path` with its header, "frame,time_ms,interval_ms,steps,dropped,
    // presented"; false with the reason in `error` when the file cannot be opened.
    [[nodiscard]] bool open(const std::string& path, std::string& error);
    // A frame, `seconds` after the run began: its line in the log, when one is open.
    void record(double seconds, int steps, int dropped, bool presented);
    // Ends the log; false when a write to it failed (told as it happened).
    [[nodiscard]] bool close();

private:
    std::unique_ptr<OutputFile> log_;
    std::size_t logged_ = 0; // frames in the log
    double lastSeconds_ = 0; // the time of the last one

    std::uint64_t windowStart_ = 0; // SDL ticks when the counted second began
    int frames_ = 0;
    engine::RefPtr<engine::Texture> text_;
};

} // namespace desktop
