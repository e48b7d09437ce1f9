#pragma once

#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace testsupport {

// Collects the engine's log lines for the lifetime of the object.
class LogCapture {
public:
    LogCapture()
        : previous_(
              engine::setLogSink([this](const std::string& line) { lines.push_back(line); })) {}
    ~LogCapture() { engine::setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    engine::LogSink previous_;
};

} // namespace testsupport
