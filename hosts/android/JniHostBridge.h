#pragma once

#include "game/services/HostBridge.h"

#include <string>

namespace android_host {

// The phone's side of the game's requests: static void methods of the activity's Java
// class, by the names and JNI signatures AppActivity declares, through the engine's Jni
// support. A missing class or method only skips the call.
class JniHostBridge : public HostBridge {
public:
    // `classPath` is the activity's, "com/berryrun/game/AppActivity".
    explicit JniHostBridge(std::string classPath) : classPath_(std::move(classPath)) {}

    // goAppStore(int, String)
    void goAppStore(int code, const std::string& text) override;
    // androidPlatfrom(int)
    void goSpecificPlatfrom(int code) override;

private:
    std::string classPath_;
};

} // namespace android_host
