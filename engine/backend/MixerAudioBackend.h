#pragma once

#include "engine/backend/MixerApi.h"
#include "engine/platform/AudioEngine.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// Sound through SDL2_mixer: one music stream and a pool of effect channels, so effects
// overlap each other and the music. Decoded effects are kept for the next time.
class MixerAudioBackend : public AudioBackend {
public:
    // Loads the mixer (`library`, a file name) and opens the sound device; nullptr, after one
    // log line, when either cannot be had (the game then runs silent).
    static std::unique_ptr<MixerAudioBackend> open(const std::string& library = MixerApi::kLibrary);
    ~MixerAudioBackend() override;

    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void playEffect(const std::string& fullPath, float volume) override;
    void stopAllEffects() override;

    static constexpr int kEffectChannels = 16;

private:
    explicit MixerAudioBackend(const MixerApi& mix) : mix_(mix) {}
    Mix_Chunk* effect(const std::string& fullPath);

    const MixerApi mix_;
    Mix_Music* music_ = nullptr;
    // The playing track's file: the mixer streams from it while it plays.
    std::string musicBytes_;
    std::map<std::string, Mix_Chunk*> effects_;
};

} // namespace engine
