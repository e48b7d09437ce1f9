#pragma once

#include <string>
#include <vector>

namespace desktop {

class FrameHook;
class StepClock;
struct Options;

// berry-run from start to end: reads the command line, wires the engine's services to the
// desktop (asset roots, writable directory, the host-activity stand-in behind the JNI
// support), starts the game through its native entry and runs it in a window or headless,
// with the same driver hooks (--level, --map, --input, --trace) in both.
class DesktopHost {
public:
    // assetRoots: the folders that hold "res/", tried in order. Returns the exit code.
    static int run(int argc, char** argv, const std::vector<std::string>& assetRoots);
    // The same from options already read; `extraHooks` (tests) run after the options' own,
    // and a window's steps fall due on `clock` (tests; the system's counter when null).
    static int run(const Options& options, const std::vector<std::string>& assetRoots,
                   const std::vector<FrameHook*>& extraHooks = {}, StepClock* clock = nullptr);
};

} // namespace desktop
