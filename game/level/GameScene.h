#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/KeyCode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "game/app/BaseScene.h"
#include "game/app/Control.h"
#include "game/level/HeldControls.h"
#include "game/level/HudFit.h"
#include "game/menus/OverSceneType.h"

#include <string>

class OverScene;

namespace engine {
class Event;
class Ref;
class Scene;
} // namespace engine

// The level screen: HUD, input, the per-frame step with hero movement and tile collision
// (GameSceneCollision.cpp), the camera, the star HUD fed by coins (GameSceneStars.cpp) and the
// level end.
class GameScene : public BaseScene {
public:
    static GameScene* create() { return engine::create<GameScene>(); }
    // A new scene holding a new level screen for DataUtil::iCurrentLevelId; when its layout or
    // map cannot be used, the main menu on its level select, after a log line.
    static engine::Scene* createScene();

    bool init() override;
    void update(float dt) override;
    // Also fits the HUD's corners to the new shape (HudFit), moves the HUD stars with the top
    // of the visible area and the camera to the visible height.
    void viewResized() override;

    void pauseCallBack(engine::Ref* sender, engine::TouchKind event);
    void leftCallBack(engine::Ref* sender, engine::TouchKind event);
    void rightCallBack(engine::Ref* sender, engine::TouchKind event);
    void jumpCallBack(engine::Ref* sender, engine::TouchKind event);
    void onKeyPressed(engine::KeyCode keyCode, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event) override;

    // Turns the hold flags into speeds, starts jumps and picks the running and airborne poses.
    void controlHero();
    // Probes the map around the hero's box: walls, ceilings, floors, coins and water.
    void heroCollision();
    // Scores the coin at tile coordinate t, has the map remove it and updates the HUD stars.
    void pickupCoin(const engine::Vec2& t);
    // Ends the level once (kind is an OverSceneType value); the panel opens 0.3 s later.
    void gameOver(int kind);
    // The running level, if the running scene shows one, pauses as its pause button would (no
    // click sound): the app is leaving the screen.
    static void pauseRunningLevel();
    // The pause panel's resume: the level moves on input again.
    void resumeFromPanel();
    // True while the pause panel is open and from the level's end on. Only resumeFromPanel
    // clears it; DataUtil::bIsShowDialog, which the stomp bounce also sets and clears, cannot.
    bool isPausedByPanel() const;

    static float getMapMaxH();
    // Plays this map file instead of "map/level%d.tmx" in every later level screen (the
    // desktop driver's --map); "" restores the level files.
    static void setMapFile(const std::string& file);
    // The map file a level screen of that level plays.
    static std::string mapFileForLevel(int level);

    static float m_fMapMaxH;

    float m_fRunSpeed;
    float m_fHeroGravity;
    float m_fHeroSpeedX;
    float m_fHeroSpeedY;
    float m_fRunAccel;
    float m_fBoostSpeed;
    float m_fMaxBoostSpeed;
    float m_fMapWidth;
    bool m_bIsRight;
    bool m_bIsLeft;
    bool m_bIsJump;
    engine::Vec2 m_heroScreenPos;
    engine::Size m_mapPixelSize;
    engine::ui::Text* m_pTextLive;
    engine::ui::Text* m_pTextLevel;
    engine::Node* m_pMapNode;
    engine::Sprite* m_pStarSprites[6];

    GameScene();
    ~GameScene() override;

private:
    // Looks up the HUD's buttons and texts (false, with a log line, when one is missing)
    // and wires the buttons and the keys.
    bool initInput();
    bool initWorld();
    // The HUD stars (GameSceneStars.cpp): grey stars with empty gold fills over them.
    void initStars();
    // Lower-left corner of HUD star slot n (1 to 3).
    engine::Vec2 starSlot(int n) const;
    void openPanel(OverSceneType kind);
    // Opens the pause panel unless one is up or the level has ended.
    void pauseLevel(bool withSound);
    // Where the host keeps options and the player has not asked for them always: the arrows
    // and the jump button show only while a mouse or a finger is in use
    // (EventDispatcher::keysInUse, on any screen: a key or a controller on the menus counts);
    // a touch on one of them acts at once even while they are clear.
    void followTouchUse();
    void showTouchControls(bool shown);
    // The level-end or pause panel over the level, if one is shown.
    OverScene* shownPanel() const;
    // The back key: the pause button in play, the shown panel's back action over a panel.
    void backKey();
    // A touch event on the button of a held control.
    void buttonTouched(Control control, engine::TouchKind event);
    // Left, right and jump going down or up, from whichever source (HeldControls).
    void controlDown(Control control);
    void controlUp(Control control);
    void leftDown();
    void leftUp();
    void rightDown();
    void rightUp();
    // Whether the hero singleton is this screen's: a replacement level screen may have
    // taken it while this one still runs until the swap.
    bool ownsHero() const;
    // The frame step proper (update() also lets go of the presses it has seen).
    void stepLevel();
    void moveCamera();
    void probeSide(bool right);
    void probeHead();
    void probeFeet();
    void land(float x, float floorY);
    void fillStar(int n);
    void completeStar(int n);

    static std::string m_strMapFile;
    bool m_bIsPausedByPanel;
    // The on-screen arrows and jump button, their layout opacity, and whether they show.
    engine::ui::Widget* m_pTouchControls[3];
    unsigned char m_touchControlOpacity;
    bool m_bTouchControlsShown = true;
    HeldControls m_heldControls;
    HudFit m_hudFit;
};
