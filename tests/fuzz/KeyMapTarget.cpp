// The player's "keys.json".
#include "tests/fuzz/FuzzTargets.h"

#include "engine/backend/KeyMap.h"

namespace fuzz {

int keymap(const std::uint8_t* data, std::size_t size) {
    prepareEngine();
    engine::KeyMap keys = engine::KeyMap::defaults();
    keys.applyOverrides(text(data, size), "keys.json", {{"left", engine::KeyCode::A}});
    for (SDL_Keycode key : {SDLK_a, SDLK_LEFT, SDLK_SPACE, SDLK_ESCAPE, SDLK_AC_BACK, SDLK_KP_4}) {
        (void)keys.lookup(key);
    }
    return 0;
}

} // namespace fuzz
