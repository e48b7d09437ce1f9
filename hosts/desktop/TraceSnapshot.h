#pragma once

#include "hosts/desktop/JsonLine.h"

#include <string>

namespace engine {
class Node;
}

namespace desktop {

// The game's class name of a node ("GameScene", "EnemySnail").
std::string gameClassName(const engine::Node* node);

// Adds the members that describe the running screen to an open object: "scene", "overlays",
// and, when they apply, the level's "hero", HUD numbers, "starFill", "starDone", "enemies",
// or the menu's "panel".
void addScreenMembers(JsonLine& line);

} // namespace desktop
