#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// The command line of berry-run. Every flag is one row of the table in Options.cpp
// (name, value, help, how it is stored), so a new flag is a field here and a row there.
struct Options {
    bool help = false;
    bool headless = false;
    bool realtime = false;
    bool showAdAreas = false;            // draw the phone's ad and store stand-ins
    std::optional<std::uint64_t> frames; // stop after this many frames
    std::string screenshot;              // PNG of the last frame
    std::uint64_t screenshotEvery = 0;   // with screenshotDir: every K-th frame from frame 0
    std::string screenshotDir;
    std::string dataDir;          // writable directory
    int level = 0;                // start this level directly (0: the main menu)
    std::string mapFile;          // TMX file played as every level's map (level 1 when no level)
    std::string inputFile;        // input script
    std::string traceFile;        // one JSON line per frame
    std::uint64_t traceEvery = 1; // the trace's line of every K-th frame only, from frame 0
    std::string recordFile;       // the player's input, written as an input script
    std::string configUrl;        // base address of the remote configuration (https://)
    std::string caFile;           // CA bundle trusted besides the system's
    std::string frameStatsFile;   // the window's frame times, CSV, written at exit
    struct FrameSize {
        int width;
        int height;
    };
    std::optional<FrameSize> windowSize; // the window's first size, the headless frame's

    // Frames a headless run takes at most when no --frames is given.
    static constexpr std::uint64_t kDefaultMaxFrames = 36000;

    // args without the program name. `error` is left empty when the command line is good.
    static Options parse(const std::vector<std::string>& args, std::string& error);
    static std::string helpText();
};

} // namespace desktop
