// What a headless run is given: the command line and the input script.
#include "tests/fuzz/FuzzTargets.h"

#include "hosts/desktop/InputScript.h"
#include "hosts/desktop/Options.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

namespace {

// The command line that asks for `options`, each flag with its value as the next argument.
// Every field of Options is written here and compared in same().
std::vector<std::string> argsOf(const desktop::Options& o) {
    std::vector<std::string> args;
    const auto flag = [&args](bool on, const char* name) {
        if (on) {
            args.push_back(name);
        }
    };
    const auto value = [&args](const char* name, const std::string& v) {
        if (!v.empty()) {
            args.insert(args.end(), {name, v});
        }
    };
    const auto number = [&value](const char* name, std::uint64_t n, std::uint64_t unset) {
        value(name, n == unset ? "" : std::to_string(n));
    };
    flag(o.help, "--help");
    flag(o.headless, "--headless");
    flag(o.realtime, "--realtime");
    flag(o.showAdAreas, "--show-ad-areas");
    if (o.frames) {
        number("--frames", *o.frames, 0);
    }
    value("--screenshot", o.screenshot);
    number("--screenshot-every", o.screenshotEvery, 0);
    value("--screenshot-dir", o.screenshotDir);
    value("--data-dir", o.dataDir);
    number("--level", static_cast<std::uint64_t>(o.level), 0);
    value("--map", o.mapFile);
    value("--input", o.inputFile);
    value("--trace", o.traceFile);
    number("--trace-every", o.traceEvery, 1);
    value("--record", o.recordFile);
    value("--config-url", o.configUrl);
    value("--ca-file", o.caFile);
    value("--frame-stats", o.frameStatsFile);
    if (o.windowSize) {
        value("--window-size",
              std::to_string(o.windowSize->width) + "x" + std::to_string(o.windowSize->height));
    }
    return args;
}

bool same(const desktop::Options& a, const desktop::Options& b) {
    const auto size = [](const desktop::Options& o) {
        return o.windowSize ? std::make_pair(o.windowSize->width, o.windowSize->height)
                            : std::make_pair(-1, -1);
    };
    return a.help == b.help && a.headless == b.headless && a.realtime == b.realtime &&
           a.showAdAreas == b.showAdAreas && a.frames == b.frames && a.screenshot == b.screenshot &&
           a.screenshotEvery == b.screenshotEvery && a.screenshotDir == b.screenshotDir &&
           a.dataDir == b.dataDir && a.level == b.level && a.mapFile == b.mapFile &&
           a.inputFile == b.inputFile && a.traceFile == b.traceFile &&
           a.traceEvery == b.traceEvery && a.recordFile == b.recordFile &&
           a.configUrl == b.configUrl && a.caFile == b.caFile &&
           a.frameStatsFile == b.frameStatsFile && size(a) == size(b);
}

} // namespace

int inputScript(const std::uint8_t* data, std::size_t size) {
    prepareEngine();
    desktop::InputScript script;
    std::string error;
    const bool ok = desktop::InputScript::parse(text(data, size), "fuzz.txt", script, error);
    FUZZ_CHECK(ok == error.empty());
    FUZZ_CHECK(ok || error.rfind("fuzz.txt:", 0) == 0);
    const auto& commands = script.commands();
    // A script that fails is not run, so only a good one must be in frame order.
    FUZZ_CHECK(!ok ||
               std::is_sorted(commands.begin(), commands.end(),
                              [](const auto& a, const auto& b) { return a.frame < b.frame; }));
    return 0;
}

// Arguments are separated by NUL bytes, as the kernel hands them over.
int commandLine(const std::uint8_t* data, std::size_t size) {
    prepareEngine();
    std::vector<std::string> args;
    const std::string input = text(data, size);
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t nul = std::min(input.find('\0', start), input.size());
        args.push_back(input.substr(start, nul - start));
        start = nul + 1;
    }
    std::string error;
    const desktop::Options options = desktop::Options::parse(args, error);
    FUZZ_CHECK(!error.empty() || (options.level >= 0 && options.level <= 10));
    if (error.empty()) {
        // Accepted options, written back as a command line, are read as the same options.
        std::string again;
        FUZZ_CHECK(same(desktop::Options::parse(argsOf(options), again), options));
        FUZZ_CHECK(again.empty());
    }
    return 0;
}

} // namespace fuzz
