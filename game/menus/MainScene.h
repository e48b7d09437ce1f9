#pragma once

#include "engine/core/Event.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Touch.h"
#include "game/app/BaseScene.h"

class ExitScene;

namespace engine::ui {
class Button;
class ImageView;
class Text;
class Widget;
} // namespace engine::ui

// The first screen and the one play comes back to. Panel 0 is the menu (title, play, rate,
// sound switch), panel 1 the level select (ten tiles with locks and best stars, back).
// The first menu of a run starts the run's one-time work; every menu sets up first-run data
// when needed, hides the banner and builds the promoted-apps strip. The back key opens the
// exit dialog.
class MainScene : public BaseScene {
public:
    static MainScene* create() { return engine::create<MainScene>(); }
    static engine::Scene* createScene() { return wrapInScene<MainScene>(); }

    // False when the screen base fails or "res/MainScene.csb" lacks a widget it needs.
    bool init() override;

    // 0 shows the menu with the title drop, 1 the level select; other tags are only stored.
    void showPanelByTag(int tag);
    // Locks, numbers, stars and touch callbacks of the ten tiles from the stored progress.
    void initLevel();

    void playCallBack(engine::Ref* sender, engine::TouchKind kind);
    void rateCallBack(engine::Ref* sender, engine::TouchKind kind);
    void soundCallBack(engine::Ref* sender, engine::TouchKind kind);
    void backCallBack(engine::Ref* sender, engine::TouchKind kind);
    void levelCallBack(engine::Ref* sender, engine::TouchKind kind, int level);
    // The back control (Escape, which a phone's back button sends, Backspace, controller B):
    // the exit dialog -> stay, level select -> menu, menu -> the exit dialog.
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

    int m_iPanelTag = 0;
    engine::ui::Widget* m_pButtonPlay = nullptr;
    engine::ui::Widget* m_pButtonRate = nullptr;
    engine::ui::Button* m_pButtonSound = nullptr;
    engine::ui::Widget* m_pButtonBack = nullptr;
    engine::ui::Widget* m_pButtonOptions = nullptr; // only where the host keeps options
    engine::Node* m_pSpriteTitle = nullptr;
    engine::ui::Widget* m_pPanelSelectLevel = nullptr;

private:
    struct LevelTile {
        engine::ui::Widget* tile = nullptr;
        engine::ui::ImageView* lock = nullptr;
        engine::ui::ImageView* stars[3] = {nullptr, nullptr, nullptr};
        engine::ui::Text* text = nullptr;
    };
    // The widgets of "Panel_Level<level>"; false (logged) when one is missing.
    bool findLevelTile(int level, LevelTile& out) const;
    bool findWidgets();
    // The run's one-time work and the device's first-run data.
    static void startRun();
    static void setUpFirstRun();
    void openExitDialog();
    ExitScene* exitDialog() const;
    // Where the focus ring starts: "Button_Play" on the menu, on the level select the tile of
    // the level last played when it is open, else level 1's.
    engine::ui::Widget* preferredFocus() const;
};
