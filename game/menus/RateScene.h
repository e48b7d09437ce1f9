#pragma once

#include "engine/core/Touch.h"
#include "game/app/BaseScene.h"

// The rate dialog over the level-end panel: rate opens this game's store page, remembers
// that the player rated ("click_rate") and grants 1000 coins; close just closes it.
class RateScene : public BaseScene {
public:
    // False when the screen base fails or "res/RateScene.csb" lacks a button.
    bool init() override;

    void yesCallBack(engine::Ref* sender, engine::TouchKind kind);
    void noCallBack(engine::Ref* sender, engine::TouchKind kind);
};
