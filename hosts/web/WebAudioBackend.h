#pragma once

#include "engine/platform/AudioEngine.h"

namespace web {

// The engine's audio backend on the page's Web Audio (page/library.js): the music on a media
// element, effects decoded once per file and played over it. Browsers let a page sound only
// after the player's first touch, click or key; until then the music waits and effects are
// skipped, so nothing fails on the console.
class WebAudioBackend : public engine::AudioBackend {
public:
    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void playEffect(const std::string& fullPath, float volume) override;
    void stopAllEffects() override;
};

} // namespace web
