/*
 * Turns each audio request into an AudioCall record and keeps a small model of the music state
 * beside it. Public methods update that state first and then go through record(), which forwards
 * the call to another backend if one is set, stores it and tells the listener. A listener
 * therefore sees the state as it is after the call. No sound is made here; that is left to the
 * backend being forwarded to.
 */
#include "engine/platform/RecordingAudioBackend.h"

namespace engine {

const char* audioCallKindName(AudioCall::Kind kind) {
    switch (kind) {
    case AudioCall::Kind::PlayMusic:
        return "playMusic";
    case AudioCall::Kind::StopMusic:
        return "stopMusic";
    case AudioCall::Kind::PauseMusic:
        return "pauseMusic";
    case AudioCall::Kind::ResumeMusic:
        return "resumeMusic";
    case AudioCall::Kind::MusicVolume:
        return "musicVolume";
    case AudioCall::Kind::PlayEffect:
        return "playEffect";
    case AudioCall::Kind::StopAllEffects:
        return "stopAllEffects";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new kind has no name.
    return "?";
}

// With no separate asset name given, the path serves as both name and path.
void RecordingAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    playMusicAsset(fullPath, fullPath, loop);
}

void RecordingAudioBackend::playMusicAsset(const std::string& name, const std::string& fullPath,
                                           bool loop) {
    musicState_ = MusicState::Playing;
    musicFile_ = name;
    musicLoop_ = loop;
    record({AudioCall::Kind::PlayMusic, name, fullPath, loop, musicVolume_});
}

void RecordingAudioBackend::stopMusic() {
    // The file name and loop flag of the last music stay as they were; only the state changes.
    musicState_ = MusicState::Stopped;
    record({AudioCall::Kind::StopMusic, "", "", false, musicVolume_});
}

void RecordingAudioBackend::pauseMusic() {
    // Pausing changes the state only while music plays, so stopped music cannot become paused and
    // then be resumed into playing. The call is recorded and forwarded either way.
    if (musicState_ == MusicState::Playing) {
        musicState_ = MusicState::Paused;
    }
    record({AudioCall::Kind::PauseMusic, "", "", false, musicVolume_});
}

void RecordingAudioBackend::resumeMusic() {
    if (musicState_ == MusicState::Paused) {
        musicState_ = MusicState::Playing;
    }
    record({AudioCall::Kind::ResumeMusic, "", "", false, musicVolume_});
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = volume;
    record({AudioCall::Kind::MusicVolume, "", "", false, volume});
}

void RecordingAudioBackend::playEffect(const std::string& fullPath, float volume) {
    playEffectAsset(fullPath, fullPath, volume);
}

void RecordingAudioBackend::playEffectAsset(const std::string& name, const std::string& fullPath,
                                            float volume) {
    // Effects leave the music state alone, and the volume recorded is the effect's own.
    record({AudioCall::Kind::PlayEffect, name, fullPath, false, volume});
}

void RecordingAudioBackend::stopAllEffects() {
    record({AudioCall::Kind::StopAllEffects, "", "", false, 1.0f});
}

void RecordingAudioBackend::record(AudioCall call) {
    // Forwarding comes first, so the other backend has already handled the call when the listener
    // runs.
    if (passOn_) {
        passOn(call);
    }
    calls_.push_back(call);
    // The listener gets its own copy: it may clear the record while looking at the call.
    if (listener_) {
        listener_(call);
    }
}

// Replays a record as the matching method call; record() has checked that passOn_ is set. Music
// and effects go through the Asset variants so that both name and path reach the other backend. A
// new kind needs a case here, or it is recorded but not forwarded.
void RecordingAudioBackend::passOn(const AudioCall& call) {
    AudioBackend& to = *passOn_;
    switch (call.kind) {
    case AudioCall::Kind::PlayMusic:
        to.playMusicAsset(call.file, call.path, call.loop);
        break;
    case AudioCall::Kind::StopMusic:
        to.stopMusic();
        break;
    case AudioCall::Kind::PauseMusic:
        to.pauseMusic();
        break;
    case AudioCall::Kind::ResumeMusic:
        to.resumeMusic();
        break;
    case AudioCall::Kind::MusicVolume:
        to.setMusicVolume(call.volume);
        break;
    case AudioCall::Kind::PlayEffect:
        to.playEffectAsset(call.file, call.path, call.volume);
        break;
    case AudioCall::Kind::StopAllEffects:
        to.stopAllEffects();
        break;
    }
}

} // namespace engine
