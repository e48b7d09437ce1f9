#pragma once

#include "engine/core/Touch.h"
#include "game/app/BaseScene.h"
#include "game/app/PlayerOptions.h"

#include <cstddef>
#include <string>

namespace engine::ui {
class Button;
class Text;
class Widget;
} // namespace engine::ui

class OptionsHost;

// The options panel, over the main menu or the pause panel on a host that keeps options
// (GameApplication::optionsHost): music and effect volumes in steps of 10 %, full screen,
// pause when the window loses focus and always-shown on-screen controls, each with its
// one-line help, and where the host has a key and a controller set-up, the key and the button
// of each control (pressing a box waits for the new one; a reset puts them all back). Every change
// is applied and stored at once; back closes the panel. Opened by openOver, over the strip; the
// panel is drawn smaller on a screen too short or narrow for it (BaseScene::keepInView).
class OptionsScene : public BaseScene {
public:
    ~OptionsScene() override;

    // False when there is no options host, the screen base fails or "res/OptionsScene.csb"
    // lacks a widget.
    bool init() override;

    // Closes an options panel laid over `parent`; false when none is up (back goes on to the
    // parent's own action).
    static bool closeOver(engine::Node* parent);
    // Opens one over `opener` (a host's options button); false when nothing opened.
    static bool openOver(engine::Node* opener);

    void backCallBack(engine::Ref* sender, engine::TouchKind kind);

private:
    // Changes the options, applies and stores them, and shows them.
    void change(void (*edit)(PlayerOptions&));
    void show();
    void wire(const char* name, void (*edit)(PlayerOptions&));
    void wireKeys();
    // Waits for a new key of the control on the set-up rows' device (an index of the cpp's
    // table: the keyboard, the controller).
    void listenFor(std::size_t device, const char* control);
    // The keys and buttons as they stand, and `message` (else the help) on the keys' line;
    // any wait is over. A `passing` message (a change done) gives way to the help after a while.
    void showKeys(const std::string& message, bool passing = false);
    // `line` on the keys' line, in place of whatever was there or was to come.
    void say(const std::string& line, bool passing);

    OptionsHost* m_pHost = nullptr;
    engine::Node* m_pPanel = nullptr;
    engine::ui::Text* m_pMusicValue = nullptr;
    engine::ui::Text* m_pEffectsValue = nullptr;
    engine::ui::Button* m_pFullScreen = nullptr;
    engine::ui::Button* m_pPauseOnFocusLoss = nullptr;
    engine::ui::Button* m_pTouchControls = nullptr;
    engine::ui::Text* m_pKeysMessage = nullptr;
};
