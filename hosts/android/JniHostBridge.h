#pragma once

#include "game/services/HostBridge.h"

#include <functional>
#include <string>

namespace android_host {

// The phone's side of the game's requests: static void methods of the activity's Java
// class, by the names and JNI signatures AppActivity declares, through the engine's Jni
// support. A missing class or method only skips the call. The notices stay on this side:
// the activity has no method for them.
class JniHostBridge : public HostBridge {
public:
    // `classPath` is the activity's, "com/berryrun/game/AppActivity"; `ended` is told of the
    // game's end (the surface's frame loop, which then tells the activity to finish).
    explicit JniHostBridge(std::string classPath, std::function<void()> ended = {})
        : classPath_(std::move(classPath)), ended_(std::move(ended)) {}

    // goAppStore(int, String)
    void goAppStore(int code, const std::string& text) override;
    // androidPlatfrom(int)
    void goSpecificPlatfrom(int code) override;
    // Nothing crosses to Java: the store's log line has gone to logcat.
    void progressNotSaved(const std::string& /*reason*/) override {}
    void gameEnded() override;

private:
    std::string classPath_;
    std::function<void()> ended_;
};

} // namespace android_host
