/*
 * Turns each sound request into one static Java call on the class named by classPath_. Every
 * method goes through call(), passing the Java method's name, its JNI signature and the matching
 * arguments; no playback state is kept here.
 */
#include "hosts/android/AndroidAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace android_host {

namespace {

// Clamped before rounding, so the result stays within 0 to 1000: 0.5 gives 500, 1.7 gives 1000.
int thousandths(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 1000));
}

} // namespace

void AndroidAudioBackend::call(const char* method, const char* signature,
                               const engine::JniArgs& args) {
    // Fire and forget, as every sound call is: a missing host method leaves the game silent.
    engine::JniHelper::instance().callStaticVoidMethod(classPath_, method, signature, args);
}

void AndroidAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    // The arguments must follow the signature in order and type, so the loop flag travels as an
    // int.
    call("playMusic", "(Ljava/lang/String;I)V", {fullPath, loop ? 1 : 0});
}

void AndroidAudioBackend::stopMusic() {
    call("stopMusic", "()V", {});
}

void AndroidAudioBackend::pauseMusic() {
    call("pauseMusic", "()V", {});
}

void AndroidAudioBackend::resumeMusic() {
    call("resumeMusic", "()V", {});
}

void AndroidAudioBackend::setMusicVolume(float volume) {
    call("setMusicVolume", "(I)V", {thousandths(volume)});
}

void AndroidAudioBackend::playEffect(const std::string& fullPath, float volume) {
    call("playEffect", "(Ljava/lang/String;I)V", {fullPath, thousandths(volume)});
}

void AndroidAudioBackend::stopAllEffects() {
    call("stopAllEffects", "()V", {});
}

} // namespace android_host
