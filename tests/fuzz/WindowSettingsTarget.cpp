// The window's "settings.json", kept in the data folder between runs.
#include "tests/fuzz/FuzzTargets.h"

#include "hosts/desktop/WindowSettings.h"

#include <fstream>

namespace fuzz {

int windowSettings(const std::uint8_t* data, std::size_t size) {
    prepareEngine();
    const std::string folder = scratchFolder();
    std::ofstream(folder + desktop::WindowSettings::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const desktop::WindowSettings settings = desktop::WindowSettings::load(folder);
    // Whatever the file says, the window opens at a size it may have, at a whole place or
    // centred.
    FUZZ_CHECK(desktop::WindowSettings::fits(settings.width, settings.height));
    FUZZ_CHECK(settings.x.has_value() == settings.y.has_value());
    return 0;
}

} // namespace fuzz
