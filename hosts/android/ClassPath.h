#pragma once

#include <string>

namespace android_host {

// The JNI class path of the class `simpleName` in the package of `classPath`:
// ("com/example/AppActivity", "AudioHost") gives "com/example/AudioHost".
inline std::string classBeside(const std::string& classPath, const std::string& simpleName) {
    const std::size_t slash = classPath.rfind('/');
    return (slash == std::string::npos ? "" : classPath.substr(0, slash + 1)) + simpleName;
}

} // namespace android_host
