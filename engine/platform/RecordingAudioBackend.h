#pragma once

#include "engine/platform/AudioEngine.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One call the audio service made, as the recorder saw it.
struct AudioCall {
    enum class Kind {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        MusicVolume,
        PlayEffect,
        StopAllEffects
    };
    Kind kind;
    std::string file; // the name the game asked for ("" for calls without a file)
    std::string path; // the resolved path that would be played
    bool loop = false;
    float volume = 1.0f;
};

// Lower-case name of a call kind ("playMusic", "playEffect", ...), for traces and messages.
const char* audioCallKindName(AudioCall::Kind kind);

// The headless backend: plays nothing, keeps every call in order and the music channel's
// state, and tells a listener about each call as it happens. Made in front of another
// backend, it passes every call on to it (a window run that writes a trace still sounds).
class RecordingAudioBackend : public AudioBackend {
public:
    enum class MusicState { Stopped, Playing, Paused };
    using Listener = std::function<void(const AudioCall& call)>;

    explicit RecordingAudioBackend(std::unique_ptr<AudioBackend> passOn = nullptr)
        : passOn_(std::move(passOn)) {}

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

    // Called after each call is recorded; an empty listener stops the reports.
    void setListener(Listener listener) { listener_ = std::move(listener); }
    // Every call so far, oldest first.
    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    MusicState musicState() const { return musicState_; }
    // Name of the last music started ("" before any); kept after it stops.
    const std::string& musicFile() const { return musicFile_; }
    bool musicLoops() const { return musicLoop_; }
    float musicVolume() const { return musicVolume_; }

private:
    void record(AudioCall call);
    void passOn(const AudioCall& call);
    std::unique_ptr<AudioBackend> passOn_;
    std::vector<AudioCall> calls_;
    Listener listener_;
    MusicState musicState_ = MusicState::Stopped;
    std::string musicFile_;
    bool musicLoop_ = false;
    float musicVolume_ = 1.0f;
};

} // namespace engine
