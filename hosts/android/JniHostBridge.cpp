/*
 * Passes the game's requests to static methods of the Java class, and its end to a callback.
 */
#include "hosts/android/JniHostBridge.h"

#include "engine/platform/JniHelper.h"

namespace android_host {

void JniHostBridge::goAppStore(int code, const std::string& text) {
    engine::JniHelper::instance().callStaticVoidMethod(classPath_, "goAppStore",
                                                       "(ILjava/lang/String;)V", {code, text});
}

void JniHostBridge::goSpecificPlatfrom(int code) {
    // The Java name differs from this method's, and JNI matches it letter for letter.
    engine::JniHelper::instance().callStaticVoidMethod(classPath_, "androidPlatfrom", "(I)V",
                                                       {code});
}

void JniHostBridge::gameEnded() {
    if (ended_) {
        ended_();
    }
}

} // namespace android_host
