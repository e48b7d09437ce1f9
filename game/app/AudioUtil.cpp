/*
 * Routes each request to start, pause or resume sound through a fresh read of the stored mute
 * switch, then on to the audio engine. Stopping skips that read.
 */
#include "game/app/AudioUtil.h"
#include "game/app/StoredKeys.h"

#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"

namespace {

constexpr float kMusicVolume = 0.1f;
constexpr float kEffectVolume = 1.0f;

bool isMuted() {
    return engine::KeyValueStore::instance().getBoolForKey(kKeySoundSwitch);
}

} // namespace

void AudioUtil::playSound(const std::string& file, bool loop) {
    if (isMuted()) {
        // A request made while muted is dropped, not queued: unmuting later does not start it.
        return;
    }
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    if (loop) {
        audio.playBackgroundMusic(file, true);
        audio.setBackgroundMusicVolume(kMusicVolume);
    } else {
        audio.playEffect(file, kEffectVolume);
    }
}

// Works while muted too, so music begun before the player turned the switch can still be silenced.
void AudioUtil::stopAllSound() {
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
}

void AudioUtil::pauseSound() {
    if (!isMuted()) {
        engine::AudioEngine::instance().pauseBackgroundMusic();
    }
}

void AudioUtil::resumeSound() {
    if (!isMuted()) {
        engine::AudioEngine::instance().resumeBackgroundMusic();
    }
}
