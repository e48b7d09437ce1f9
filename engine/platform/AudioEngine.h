#pragma once

#include <memory>
#include <set>
#include <string>

namespace engine {

// What actually makes sound: SDL2_mixer on the desktop, a recorder in headless runs.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts the one music track, replacing any other; loops it when asked.
    virtual void playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Volume 0..1 of the music channel.
    virtual void setMusicVolume(float volume) = 0;
    // Plays one effect over whatever else is sounding, at volume 0..1.
    virtual void playEffect(const std::string& fullPath, float volume) = 0;
    virtual void stopAllEffects() = 0;

    // The AudioEngine calls these two; they also carry the name the game asked for, for
    // backends that report it (the recorder). By default they play the resolved path.
    virtual void playMusicAsset(const std::string& name, const std::string& fullPath, bool loop);
    virtual void playEffectAsset(const std::string& name, const std::string& fullPath,
                                 float volume);
};

// The game's audio service: one music channel and overlapping effects. File names go
// through FileUtils; a missing file is one log line and no sound. Without a backend
// everything is silent.
class AudioEngine {
public:
    static AudioEngine& instance();

    // Installs the backend (nullptr: silent); the previous one is destroyed.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }

    // Plays the named file as the music track; a missing file leaves the music as it is.
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    // Pause keeps the position; resume continues from it.
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Clamped to 0..1.
    void setBackgroundMusicVolume(float volume);
    // Plays the named file as an effect at a volume clamped to 0..1.
    void playEffect(const std::string& file, float volume = 1.0f);
    // Silences every effect still sounding; the music goes on.
    void stopAllEffects();

private:
    AudioEngine() = default;
    // Full path of an existing file, or "" after logging the name once.
    std::string resolve(const std::string& file);
    std::unique_ptr<AudioBackend> backend_;
    std::set<std::string> reportedMissing_;
};

} // namespace engine
