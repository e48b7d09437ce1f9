/*
 * Installs two sinks in the engine: plain lines go out at info priority under one fixed tag, while
 * platform lines keep the priority and tag they came with.
 */
#include "hosts/android/ndk/Logcat.h"

#include "engine/base/Log.h"

#include <android/log.h>

namespace android_host {

void installLogcat() {
    engine::setLogSink([](const std::string& line) {
        __android_log_write(ANDROID_LOG_INFO, "berryrun", line.c_str());
    });
    // The engine's priorities carry logcat's numbers.
    engine::setPlatformLogSink(
        [](engine::LogPriority priority, const std::string& tag, const std::string& line) {
            __android_log_write(static_cast<int>(priority), tag.c_str(), line.c_str());
        });
}

} // namespace android_host
