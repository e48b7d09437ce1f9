/*
 * Formats printf-style calls into one line, then hands it to the installed sink or, when that is
 * empty, to stderr. The engine log and the platform log keep separate sinks, each in a
 * function-local static, so logging works even during static initialisation.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace engine {
namespace {

LogSink& logSink() {
    static LogSink sink;
    return sink;
}

PlatformLogSink& platformSink() {
    static PlatformLogSink sink;
    return sink;
}

std::string formatV(const char* format, va_list args) {
    // The measuring pass uses up the list it reads, so it gets a copy and `args` stays fresh for
    // the writing pass.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) {
        return "";
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    // The extra byte is for the terminator, which lands on the string's own final null.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

} // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatV(format, args);
    va_end(args);
    if (logSink()) {
        logSink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

LogSink setLogSink(LogSink sink) {
    return std::exchange(logSink(), std::move(sink));
}

void platformLog(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatV(format, args);
    va_end(args);
    if (platformSink()) {
        platformSink()(priority, tag, line);
    } else {
        std::fprintf(stderr, "[%d/%s] %s\n", static_cast<int>(priority), tag, line.c_str());
    }
}

PlatformLogSink setPlatformLogSink(PlatformLogSink sink) {
    return std::exchange(platformSink(), std::move(sink));
}

} // namespace engine
