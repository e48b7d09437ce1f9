#pragma once

#include "engine/platform/AudioEngine.h"
#include "engine/platform/JniHelper.h"

#include <string>

namespace android_host {

// Sound on the phone: every call goes through the engine's Jni support to a static method
// of the host's Java audio class (MediaPlayer for the music, SoundPool for the effects).
// JNI static calls carry ints and strings only, so volumes travel as thousandths.
class AndroidAudioBackend : public engine::AudioBackend {
public:
    // `classPath` of the Java audio class, "com/example/AudioHost".
    explicit AndroidAudioBackend(std::string classPath) : classPath_(std::move(classPath)) {}

    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void playEffect(const std::string& fullPath, float volume) override;
    void stopAllEffects() override;

private:
    void call(const char* method, const char* signature, const engine::JniArgs& args);

    std::string classPath_;
};

} // namespace android_host
