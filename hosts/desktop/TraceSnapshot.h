#pragma once

#include "game/app/ScreenSnapshot.h"
#include "hosts/desktop/JsonLine.h"

namespace desktop {

// Adds the members that describe a screen to an open object: "scene", "overlays", and,
// when they apply, the level's "hero", HUD numbers, "starFill", "starDone", "enemies", or
// the menu's "panel".
void addScreenMembers(JsonLine& line, const ScreenSnapshot& screen);

} // namespace desktop
