/*
 * Puts the player's mute switch and volume options between the game and the audio engine. Both are
 * read afresh on each request, and the level sent is the game's own constant times the player's
 * share. Stopping and applyMusicVolume work even while muted.
 */
#include "game/app/AudioUtil.h"
#include "game/app/GameApplication.h"
#include "game/app/OptionsHost.h"
#include "game/app/StoredKeys.h"

#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"

namespace {

constexpr float kMusicVolume = 0.1f;
constexpr float kEffectVolume = 1.0f;

bool isMuted() {
    return engine::KeyValueStore::instance().getBoolForKey(kKeySoundSwitch);
}

// The share of the game's own level the player chose; all of it where no host keeps options.
float playerShare(int PlayerOptions::*volume) {
    const OptionsHost* host = GameApplication::optionsHost();
    // The cast keeps the fraction: an option at half of kMaxVolume gives 0.5, so music plays at
    // 0.1 x 0.5 = 0.05.
    return host ? static_cast<float>(host->options().*volume) / PlayerOptions::kMaxVolume : 1.0f;
}

} // namespace

void AudioUtil::playSound(const std::string& file, bool loop) {
    if (isMuted()) {
        return;
    }
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    if (loop) {
        audio.playBackgroundMusic(file, true);
        audio.setBackgroundMusicVolume(kMusicVolume * playerShare(&PlayerOptions::musicVolume));
    } else {
        // An effect gets its volume as it starts, so a changed option is heard from the next one
        // on.
        audio.playEffect(file, kEffectVolume * playerShare(&PlayerOptions::effectsVolume));
    }
}

void AudioUtil::applyMusicVolume() {
    engine::AudioEngine::instance().setBackgroundMusicVolume(
        kMusicVolume * playerShare(&PlayerOptions::musicVolume));
}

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
    // The switch is read again here: music paused before the player muted stays paused.
    if (!isMuted()) {
        engine::AudioEngine::instance().resumeBackgroundMusic();
    }
}
