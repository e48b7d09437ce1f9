#pragma once

#include "hosts/desktop/InputScript.h"
#include "hosts/desktop/LevelStart.h"
#include "hosts/desktop/TraceWriter.h"

#include <cstdio>
#include <memory>
#include <string>

namespace desktop {

class HeadlessRunner;
class HeadlessSession;
struct Options;

// The headless driver's --level, --map, --input and --trace, made from the options and
// handed to the runner. They must go before the engine is shut down.
class DriverHooks {
public:
    DriverHooks() = default;
    ~DriverHooks();
    DriverHooks(const DriverHooks&) = delete;
    DriverHooks& operator=(const DriverHooks&) = delete;

    // False with a message when a file named by the options cannot be used. The script's
    // resizes go to the session's frame.
    [[nodiscard]] bool load(const Options& options, HeadlessSession& session, std::string& error);
    void addTo(HeadlessRunner& runner);

private:
    std::unique_ptr<LevelStart> level_;
    std::unique_ptr<InputScript> input_;
    std::unique_ptr<TraceWriter> trace_;
    std::FILE* traceFile_ = nullptr;
};

} // namespace desktop
