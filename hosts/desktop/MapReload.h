#pragma once

#include <string>

namespace desktop {

// F5 in the window (HostApi::reloadMap): the running level's map, and its tilesets' images,
// read again from disk and the level restarted on it, so a level designer sees an edit at
// once. A map that cannot be used changes nothing: the level goes on and the reason is given.
class MapReload {
public:
    // False with the reason when no level runs or its map cannot be played.
    [[nodiscard]] static bool reload(std::string& error);
};

} // namespace desktop
