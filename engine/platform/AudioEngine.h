#pragma once

#include <memory>
#include <string>

namespace engine {

// What actually makes sound: SDL2_mixer on the desktop, a recorder in headless runs.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void playEffect(const std::string& fullPath, float volume) = 0;
    virtual void stopAllEffects() = 0;
};

// The game's audio service: one music channel and overlapping effects. File names go
// through FileUtils; a missing file is one log line and no sound.
class AudioEngine {
public:
    static AudioEngine& instance();

    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }

    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    void playEffect(const std::string& file, float volume = 1.0f);
    void stopAllEffects();

private:
    AudioEngine() = default;
    std::unique_ptr<AudioBackend> backend_;
};

} // namespace engine
