/*
 * Fills a table of function pointers by looking up each SDL2_mixer function by name in a library
 * opened at run time. It is all or nothing: one missing function fails the load.
 */
#include "engine/backend/MixerApi.h"

#include "engine/platform/SharedLibrary.h"

namespace engine {

// The file name is fixed when the program is built, by a macro.
const char* const MixerApi::kLibrary = BERRY_MIXER_LIBRARY;

std::optional<MixerApi> MixerApi::load(const std::string& library, std::string& why) {
    MixerApi api;
    const std::optional<SharedLibrary> mixer = SharedLibrary::open(library, why);
    // Evaluation stops at the first failure, so the library is tested before it is used and `why`
    // keeps that failure's reason. Each string must name the function its member's type comes
    // from. Mix_GroupAvailable looks for an idle channel; it releases nothing.
    if (!mixer || !mixer->find(api.init, "Mix_Init", why) ||
        !mixer->find(api.quit, "Mix_Quit", why) ||
        !mixer->find(api.openAudio, "Mix_OpenAudio", why) ||
        !mixer->find(api.closeAudio, "Mix_CloseAudio", why) ||
        !mixer->find(api.allocateChannels, "Mix_AllocateChannels", why) ||
        !mixer->find(api.loadMusic, "Mix_LoadMUS_RW", why) ||
        !mixer->find(api.freeMusic, "Mix_FreeMusic", why) ||
        !mixer->find(api.playMusic, "Mix_PlayMusic", why) ||
        !mixer->find(api.haltMusic, "Mix_HaltMusic", why) ||
        !mixer->find(api.pauseMusic, "Mix_PauseMusic", why) ||
        !mixer->find(api.resumeMusic, "Mix_ResumeMusic", why) ||
        !mixer->find(api.volumeMusic, "Mix_VolumeMusic", why) ||
        !mixer->find(api.loadEffect, "Mix_LoadWAV_RW", why) ||
        !mixer->find(api.freeEffect, "Mix_FreeChunk", why) ||
        !mixer->find(api.freeChannel, "Mix_GroupAvailable", why) ||
        !mixer->find(api.volume, "Mix_Volume", why) ||
        !mixer->find(api.playChannel, "Mix_PlayChannel", why) ||
        !mixer->find(api.haltChannel, "Mix_HaltChannel", why)) {
        why = "cannot load the sound library " + library + ": " + why;
        return std::nullopt;
    }
    return api;
}

} // namespace engine
