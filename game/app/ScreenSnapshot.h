#pragma once

#include "engine/base/Geometry.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// What the running screen shows, as a host's trace or test reads it: the screen and the
// screens laid over it, and the level's hero, HUD numbers, stars and enemies, or the main
// menu's panel. Filled by the game, so a host reads this and no screen's members.
struct ScreenSnapshot {
    struct Overlay {
        std::string className;
        // Only an OverScene's: its OverSceneType value, 0 while no panel shows.
        std::optional<int> kind;
    };

    struct Hero {
        engine::Vec2 position;
        float speedX = 0;
        float boost = 0;
        float speedY = 0;
        int pose = 0; // HeroDirection
        bool faceRight = false;
        bool jumping = false;
        bool doubleJump = false;
        bool safe = false;
        bool visible = false;
    };

    struct Enemy {
        std::string className;
        int state = 0;         // EnemyState
        engine::Vec2 position; // a sleeping one's where its flight has taken it by now
        float speedX = 0;
        float speedY = 0;
    };

    struct Level {
        std::optional<Hero> hero; // none while no hero singleton is set
        int lives = 0;
        int score = 0;
        int totalCoin = 0;
        int level = 0;
        bool dialog = false;
        float mapMaxH = 0;
        std::optional<engine::Vec2> world; // the map node's position, once it exists
        // Each gold fill's texture height, -46 once its star's sparkle has ended.
        std::array<int, 3> starFill{};
        std::array<bool, 3> starDone{};
        std::optional<std::vector<Enemy>> enemies; // none while no map singleton is set
    };

    // The running screen's class, "Scene" for a scene with no screen, "" for no scene.
    std::string scene;
    // Every screen laid over it, the overlays of overlays included, in draw order.
    std::vector<Overlay> overlays;
    std::optional<Level> level;   // while a level screen runs
    std::optional<int> menuPanel; // while the main menu runs: its m_iPanelTag

    // The running screen now.
    static ScreenSnapshot take();
    // The game's class name of a node ("GameScene", "EnemySnail"); engine classes without
    // their namespace ("Scene"); "" for none.
    static std::string className(const engine::Node* node);
};
