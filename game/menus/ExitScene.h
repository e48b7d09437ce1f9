#pragma once

#include "engine/core/Touch.h"
#include "game/app/BaseScene.h"

// The exit dialog over the main menu: yes ends the app, close closes the dialog, and the
// third button opens the first promoted app's store page (this game's own when none is
// known). Opened at most once at a time, guarded by DataUtil::bIsShowExitDialog.
class ExitScene : public BaseScene {
public:
    // False when the screen base fails or "res/ExitScene.csb" lacks a button.
    bool init() override;

    void yesCallBack(engine::Ref* sender, engine::TouchKind kind);
    void noCallBack(engine::Ref* sender, engine::TouchKind kind);
    void moreCallBack(engine::Ref* sender, engine::TouchKind kind);
};
