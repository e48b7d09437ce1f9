/*
 * Passes music and effect requests to a replaceable backend, after resolving file names to paths
 * and bringing volumes into range. Requests made without a backend are dropped, not queued, so a
 * volume set before setBackend does not reach the new backend.
 */
#include "engine/platform/AudioEngine.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float clampVolume(float volume) {
    // NaN needs its own test because std::clamp compares with < and would return it unchanged.
    if (std::isnan(volume)) {
        return 0.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

} // namespace

void AudioBackend::playMusicAsset(const std::string&, const std::string& fullPath, bool loop) {
    // The asked-for name is dropped here; a backend that needs it overrides this method.
    playMusic(fullPath, loop);
}

void AudioBackend::playEffectAsset(const std::string&, const std::string& fullPath, float volume) {
    playEffect(fullPath, volume);
}

AudioEngine& AudioEngine::instance() {
    static AudioEngine audio;
    return audio;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // Tested before resolve, so a silent engine neither searches the disk nor logs missing files.
    if (!backend_) {
        return;
    }
    std::string path = resolve(file);
    if (!path.empty()) {
        backend_->playMusicAsset(file, path, loop);
    }
}

void AudioEngine::stopBackgroundMusic() {
    if (backend_) {
        backend_->stopMusic();
    }
}

void AudioEngine::pauseBackgroundMusic() {
    if (backend_) {
        backend_->pauseMusic();
    }
}

void AudioEngine::resumeBackgroundMusic() {
    if (backend_) {
        backend_->resumeMusic();
    }
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    if (backend_) {
        backend_->setMusicVolume(clampVolume(volume));
    }
}

void AudioEngine::playEffect(const std::string& file, float volume) {
    if (!backend_) {
        return;
    }
    std::string path = resolve(file);
    if (!path.empty()) {
        backend_->playEffectAsset(file, path, clampVolume(volume));
    }
}

void AudioEngine::stopAllEffects() {
    if (backend_) {
        backend_->stopAllEffects();
    }
}

std::string AudioEngine::resolve(const std::string& file) {
    std::string path = FileUtils::instance().fullPathForFilename(file);
    // The insert runs only for an empty path, and its second is true only the first time a name
    // goes in, so a missing effect played every frame logs one line.
    if (path.empty() && reportedMissing_.insert(file).second) {
        log("audio: missing file %s", file.c_str());
    }
    return path;
}

} // namespace engine
