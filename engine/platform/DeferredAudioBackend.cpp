/*
 * Until a device is attached, music calls edit one remembered state in pending_ instead of
 * playing; attach replays that state once, and from then on calls forward to the device. Attaching
 * nullptr leaves the object silent, since play requests are no longer remembered.
 */
#include "engine/platform/DeferredAudioBackend.h"

namespace engine {

void DeferredAudioBackend::attach(std::unique_ptr<AudioBackend> device) {
    device_ = std::move(device);
    attached_ = true;
    // Copied out and reset before the replay, so a second attach starts from an empty state and
    // does not restart old music.
    const PendingMusic pending = pending_;
    pending_ = PendingMusic{};
    if (!device_) {
        return;
    }
    // Volume goes first so the track does not start at the wrong loudness; without a request the
    // device keeps its own level.
    if (pending.volumeSet) {
        device_->setMusicVolume(pending.volume);
    }
    if (pending.requested) {
        device_->playMusicAsset(pending.name, pending.path, pending.loop);
        if (pending.paused) {
            device_->pauseMusic();
        }
    }
}

void DeferredAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    playMusicAsset(fullPath, fullPath, loop);
}

void DeferredAudioBackend::playMusicAsset(const std::string& name, const std::string& fullPath,
                                          bool loop) {
    if (device_) {
        device_->playMusicAsset(name, fullPath, loop);
    } else if (!attached_) {
        pending_.requested = true;
        pending_.name = name;
        pending_.path = fullPath;
        pending_.loop = loop;
        // A new track cancels an earlier pause: play A, pause, play B leaves B playing.
        pending_.paused = false;
    }
}

void DeferredAudioBackend::stopMusic() {
    if (device_) {
        device_->stopMusic();
    } else {
        pending_.requested = false;
        pending_.paused = false;
    }
}

void DeferredAudioBackend::pauseMusic() {
    if (device_) {
        device_->pauseMusic();
    } else {
        // Pausing counts only when music was requested, so a pause with nothing playing does not
        // silence a later track.
        pending_.paused = pending_.requested;
    }
}

void DeferredAudioBackend::resumeMusic() {
    if (device_) {
        device_->resumeMusic();
    } else {
        pending_.paused = false;
    }
}

void DeferredAudioBackend::setMusicVolume(float volume) {
    if (device_) {
        device_->setMusicVolume(volume);
    } else {
        pending_.volumeSet = true;
        pending_.volume = volume;
    }
}

void DeferredAudioBackend::playEffect(const std::string& fullPath, float volume) {
    playEffectAsset(fullPath, fullPath, volume);
}

void DeferredAudioBackend::playEffectAsset(const std::string& name, const std::string& fullPath,
                                           float volume) {
    if (device_) {
        device_->playEffectAsset(name, fullPath, volume);
    }
}

void DeferredAudioBackend::stopAllEffects() {
    if (device_) {
        device_->stopAllEffects();
    }
}

} // namespace engine
