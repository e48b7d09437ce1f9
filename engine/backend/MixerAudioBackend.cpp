#include "engine/backend/MixerAudioBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/ReadFile.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The shipped track is 555 KB and a long one at a high bit rate about 10 MB; the track's file
// stays in memory while it streams.
constexpr std::size_t kMaxMusicBytes = 32u << 20;
// The longest shipped effect is 28 KB; an effect is decoded whole, to about ten times its
// size, so 1 MB (a minute of sound) costs about 12 MB.
constexpr std::size_t kMaxEffectBytes = 1u << 20;

// The sound file into `bytes`; false after a log line when it cannot be had.
bool readSound(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    FileRead file = readFile(path, maxBytes);
    if (!file) {
        log("Audio: cannot play \"%s\": %s", path.c_str(),
            file.why.empty() ? "no such file" : file.why.c_str());
        return false;
    }
    bytes = std::move(file.bytes);
    return true;
}

// Maps 0..1 to the mixer's 0..128, clamping first: 0.5 gives 64 and 1.7 gives 128.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(const std::string& library) {
    std::string why;
    const std::optional<MixerApi> mix = MixerApi::load(library, why);
    if (!mix) {
        log("Audio: %s; running silent", why.c_str());
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no sound device (%s); running silent", SDL_GetError());
        return nullptr;
    }
    mix->init(MIX_INIT_MP3);
    if (mix->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("Audio: no sound device (%s); running silent", Mix_GetError());
        mix->quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->allocateChannels(kEffectChannels);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(*mix));
}

MixerAudioBackend::~MixerAudioBackend() {
    mix_.haltChannel(-1);
    stopMusic();
    for (auto& [path, chunk] : effects_) {
        if (chunk) {
            mix_.freeEffect(chunk);
        }
    }
    mix_.closeAudio();
    mix_.quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    stopMusic();
    if (!readSound(fullPath, kMaxMusicBytes, musicBytes_)) {
        return;
    }
    music_ = mix_.loadMusic(
        SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())), 1);
    if (!music_) {
        log("Audio: cannot play music \"%s\": %s", fullPath.c_str(), Mix_GetError());
        return;
    }
    // -1 repeats for ever; 1 plays the track once.
    if (mix_.playMusic(music_, loop ? -1 : 1) != 0) {
        log("Audio: cannot play music \"%s\": %s", fullPath.c_str(), Mix_GetError());
    }
}

void MixerAudioBackend::stopMusic() {
    if (!music_) {
        return;
    }
    mix_.haltMusic();
    mix_.freeMusic(music_);
    music_ = nullptr;
    musicBytes_.clear();
}

void MixerAudioBackend::pauseMusic() {
    mix_.pauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    mix_.resumeMusic();
}

void MixerAudioBackend::setMusicVolume(float volume) {
    mix_.volumeMusic(mixerVolume(volume));
}

Mix_Chunk* MixerAudioBackend::effect(const std::string& fullPath) {
    auto it = effects_.find(fullPath);
    if (it != effects_.end()) {
        return it->second;
    }
    std::string bytes;
    Mix_Chunk* chunk = nullptr;
    if (readSound(fullPath, kMaxEffectBytes, bytes)) {
        chunk =
            mix_.loadEffect(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk) {
            log("Audio: cannot play effect \"%s\": %s", fullPath.c_str(), Mix_GetError());
        }
    }
    // A file that failed is remembered too, so the log says it once.
    effects_.emplace(fullPath, chunk);
    return chunk;
}

void MixerAudioBackend::playEffect(const std::string& fullPath, float volume) {
    Mix_Chunk* chunk = effect(fullPath);
    if (!chunk) {
        return;
    }
    // The volume is set before the channel starts. With every channel busy the effect is
    // dropped, as a phone's sound pool does.
    const int channel = mix_.freeChannel(-1);
    if (channel < 0) {
        return;
    }
    mix_.volume(channel, mixerVolume(volume));
    mix_.playChannel(channel, chunk, 0);
}

void MixerAudioBackend::stopAllEffects() {
    mix_.haltChannel(-1);
}

} // namespace engine
