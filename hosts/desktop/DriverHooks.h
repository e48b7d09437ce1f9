#pragma once

#include "hosts/desktop/InputRecorder.h"
#include "hosts/desktop/InputScript.h"
#include "hosts/desktop/LevelStart.h"
#include "hosts/desktop/OutputFile.h"
#include "hosts/desktop/TraceWriter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

class HostActivity;
struct Options;

// --level, --map, --input, --trace and --record, made from the options for a window or a
// headless run alike. They must go before the engine is shut down.
class DriverHooks {
public:
    DriverHooks() = default;
    ~DriverHooks();
    DriverHooks(const DriverHooks&) = delete;
    DriverHooks& operator=(const DriverHooks&) = delete;

    // Gives the frame a new size (a script's resize); false when it cannot.
    using Resizer = std::function<bool(int width, int height)>;

    // False with a message when a file named by the options cannot be used. The script's
    // resizes go to `resizer`.
    [[nodiscard]] bool load(const Options& options, HostActivity& host, const Resizer& resizer,
                            std::string& error);
    // In the order a run calls them: the level is in place before the frame's input, the
    // trace sees the frame last.
    std::vector<FrameHook*> hooks() const;
    // --level was given and its screen could not be shown.
    bool levelFailed() const { return level_ && level_->failed(); }
    // Ends the trace and the recording (the hooks are gone after it) and closes their files;
    // false when a write to either failed (told as it happened), so the run can fail.
    [[nodiscard]] bool finish();

private:
    std::unique_ptr<LevelStart> level_;
    std::unique_ptr<InputScript> input_;
    std::unique_ptr<InputRecorder> record_;
    std::unique_ptr<TraceWriter> trace_;
    std::unique_ptr<OutputFile> traceFile_;
    std::unique_ptr<OutputFile> recordFile_;
};

} // namespace desktop
