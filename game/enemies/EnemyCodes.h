#pragma once

// What checkCollisionWithHero reports; anything else counts as kContactNone.
enum EnemyContact : int {
    kContactStomp = 0,
    kContactHurt = 1,
    kContactPickup = 2,
    kContactNone = 3,
};

// getEnemyType values: the map's pause and resume leave hornets alone.
enum EnemyType : int {
    kEnemyTypeDefault = 10,
    kEnemyTypeHornet = 12,
};
