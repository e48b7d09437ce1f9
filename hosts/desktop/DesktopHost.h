#pragma once

#include <string>
#include <vector>

namespace desktop {

// berry-run from start to end: reads the command line, wires the engine's services to the
// desktop (asset roots, writable directory, the host-activity stand-in behind the JNI
// support), starts the game through its native entry and runs it in a window or headless.
class DesktopHost {
public:
    // assetRoots: the folders that hold "res/", tried in order. Returns the exit code.
    static int run(int argc, char** argv, const std::vector<std::string>& assetRoots);
};

} // namespace desktop
