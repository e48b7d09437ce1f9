#pragma once

#include "engine/core/Touch.h"
#include "game/app/BaseScene.h"
#include "game/menus/OverSceneType.h"

namespace engine::ui {
class Widget;
}

// The overlay the level screen opens when the level is completed, failed or paused. A
// completed level is rated, unlocks the next one and keeps its best stars; every opening
// counts a game and decides between the rate dialog, a full-screen ad and the promoted-apps
// strip. Made with new, init(type)ed and added to the level screen at z-order 1 by its opener.
class OverScene : public BaseScene {
public:
    OverScene() = default;

    // type is an OverSceneType value; false when the screen base fails or
    // "res/OverScene.csb" lacks a widget the kind needs.
    bool init(int type);

    void nextCallBack(engine::Ref* sender, engine::TouchKind event);
    void restartCallBack(engine::Ref* sender, engine::TouchKind event);
    void menuCallBack(engine::Ref* sender, engine::TouchKind event);
    void resumeCallBack(engine::Ref* sender, engine::TouchKind event);
    // The back key: closes the rate dialog when one is up, else resumes from the pause panel
    // and acts as "Button_Menu" on the level-end panels.
    void backCallBack();

    // Stars for a score out of a level's coin points: above 81 %, 54 %, 27 % give 3, 2, 1
    // (StarThresholds.h).
    static int starRating(int score, int totalCoin);

    engine::ui::Widget* m_pCurrentPanel = nullptr;

private:
    using BaseScene::init;
    bool showComplete(engine::ui::Widget* panel);
    // Raises "reccord_level" and the level's entry of "level_star"; returns the rating.
    static int storeProgress();
    static void countGame();
    void requestAfterGame(int count);
    void openRateDialog();
    // Where the focus ring starts: "Button_Next", "Button_Resume" or "Button_Restart".
    engine::ui::Widget* preferredFocus() const;
    void wire(engine::ui::Widget* panel, const char* name,
              void (OverScene::*handler)(engine::Ref*, engine::TouchKind));
};
