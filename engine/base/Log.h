#pragma once

#include <functional>
#include <string>

namespace engine {

// The engine's formatted log: printf-style, no levels. Every line goes to one
// sink (stderr by default); tests and the headless trace install their own.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Installs a sink and returns the previous one; an empty sink restores stderr.
LogSink setLogSink(LogSink sink);

// The platform's system log (Android's logcat; stderr on the desktop).
enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };
void platformLog(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

using PlatformLogSink =
    std::function<void(LogPriority priority, const std::string& tag, const std::string& line)>;
PlatformLogSink setPlatformLogSink(PlatformLogSink sink);

} // namespace engine
