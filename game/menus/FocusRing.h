#pragma once

#include "engine/base/Ref.h"
#include "engine/core/KeyCode.h"
#include "engine/scene/Node.h"
#include "game/menus/FocusSearch.h"

#include <functional>
#include <vector>

class BaseScene;

namespace engine::ui {
class Widget;
}

// The keyboard and controller way through a menu or dialog: a ring on one of its screen's
// buttons, which the direction controls move to the nearest button that way (FocusSearch)
// and Press presses (ControlMap::inMenus). The buttons are the screen's shown, enabled
// widgets with a touch callback, found afresh for every key, so a screen needs nothing but
// attach(); the dialogs laid over a screen are screens of their own and not among them.
// The ring is drawn only on a host with options (the desktop), while keys are in use
// (EventDispatcher::keysInUse) and no dialog covers its screen; keys act the same whether
// it is drawn or not.
class FocusRing : public engine::Node {
public:
    // The button to start on, or to go to when the focused one is no longer shown; nullptr
    // (or none given) for the first button in draw order.
    using Preferred = std::function<engine::ui::Widget*()>;

    // Adds a ring to `screen`, after its layout: drawn over it and under its dialogs, and
    // hearing keys before the screen does.
    static FocusRing* attach(BaseScene* screen, Preferred preferred = {});

    // The button the ring is on; nullptr when the screen shows none.
    engine::ui::Widget* focused();
    // The screen's buttons, in draw order.
    std::vector<engine::ui::Widget*> buttons() const;
    // Whether the ring is drawn now.
    bool isShown();

    void draw(engine::Renderer& renderer, const engine::Transform& transform) override;

private:
    FocusRing() = default;
    template <typename T, typename... Args> friend T* engine::create(Args&&...);

    // True when the key was the ring's to act on.
    bool keyPressed(engine::KeyCode code);
    void move(FocusSearch::Direction direction);
    // A dialog is laid over the screen.
    bool covered() const;

    BaseScene* screen_ = nullptr; // the parent
    Preferred preferred_;
    engine::RefPtr<engine::ui::Widget> focused_;
};
