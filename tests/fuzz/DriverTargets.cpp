// What a headless run is given: the command line and the input script.
#include "tests/fuzz/FuzzTargets.h"

#include "hosts/desktop/InputScript.h"
#include "hosts/desktop/Options.h"

#include <algorithm>
#include <vector>

namespace fuzz {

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
    return 0;
}

} // namespace fuzz
