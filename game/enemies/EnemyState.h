#pragma once

// Where an enemy or moving item stands in its life.
enum class EnemyState : int {
    Active = 0,  // in play: moves, meets the hero, paused and resumed with the map
    Waiting = 1, // not yet in the window: only the activation check runs
    Dead = 2,    // out of play
};
