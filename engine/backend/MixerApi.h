#pragma once

#include <SDL_mixer.h>

#include <optional>
#include <string>

namespace engine {

// The SDL2_mixer functions the sound calls, from the library loaded when the sound device is
// opened (after the first frame), so the window's start does not wait for the mixer and the
// decoders and synthesisers it pulls in.
struct MixerApi {
    // The file name the window loads.
    static const char* const kLibrary;

    // The functions of `library` (a file name as kLibrary), or nothing with the reason in
    // `why`.
    static std::optional<MixerApi> load(const std::string& library, std::string& why);

    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadMUS_RW) loadMusic = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) resumeMusic = nullptr;
    decltype(&Mix_VolumeMusic) volumeMusic = nullptr;
    decltype(&Mix_LoadWAV_RW) loadEffect = nullptr;
    decltype(&Mix_FreeChunk) freeEffect = nullptr;
    decltype(&Mix_GroupAvailable) freeChannel = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
};

} // namespace engine
