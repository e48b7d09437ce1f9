#pragma once

#include "engine/platform/AudioEngine.h"

#include <memory>
#include <string>

namespace engine {

// Stands in for a sound device that is opened later (opening one can take a noticeable part
// of a second, which the first frame should not wait for). Until attach, the music asked for
// is remembered with its volume and pause, and effects are dropped: a sound effect heard late
// is worse than none. Once attached, the remembered music starts and every call passes on.
class DeferredAudioBackend : public AudioBackend {
public:
    // The device has answered: `device` plays from now on (nullptr: silent for good).
    void attach(std::unique_ptr<AudioBackend> device);
    bool attached() const { return attached_; }

    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void playEffect(const std::string& fullPath, float volume) override;
    void stopAllEffects() override;
    void playMusicAsset(const std::string& name, const std::string& fullPath, bool loop) override;
    void playEffectAsset(const std::string& name, const std::string& fullPath,
                         float volume) override;

private:
    // The music channel as asked for before the device answered.
    struct PendingMusic {
        bool requested = false;
        std::string name;
        std::string path;
        bool loop = false;
        bool paused = false;
        bool volumeSet = false;
        float volume = 1.0f;
    };
    std::unique_ptr<AudioBackend> device_;
    bool attached_ = false;
    PendingMusic pending_;
};

} // namespace engine
