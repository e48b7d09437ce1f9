/*
 * Hands each call of the engine's audio interface straight to one JavaScript function of the page
 * and keeps no state of its own.
 */
#include "hosts/web/WebAudioBackend.h"

extern "C" {
// page/library.js
void berry_audio_play_music(const char* path, int loop);
void berry_audio_stop_music();
void berry_audio_pause_music();
void berry_audio_resume_music();
void berry_audio_music_volume(float volume);
void berry_audio_play_effect(const char* path, float volume);
void berry_audio_stop_effects();
}

namespace web {

void WebAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    // The path crosses as a bare pointer into fullPath, valid only while that string lives
    // unchanged, so the page has to copy the text before this call returns.
    berry_audio_play_music(fullPath.c_str(), loop ? 1 : 0);
}

void WebAudioBackend::stopMusic() {
    berry_audio_stop_music();
}

void WebAudioBackend::pauseMusic() {
    berry_audio_pause_music();
}

void WebAudioBackend::resumeMusic() {
    berry_audio_resume_music();
}

void WebAudioBackend::setMusicVolume(float volume) {
    berry_audio_music_volume(volume);
}

void WebAudioBackend::playEffect(const std::string& fullPath, float volume) {
    berry_audio_play_effect(fullPath.c_str(), volume);
}

void WebAudioBackend::stopAllEffects() {
    berry_audio_stop_effects();
}

} // namespace web
