#pragma once

#include "engine/backend/ControllerInput.h"
#include "hosts/desktop/ControlBindings.h"

#include <SDL.h>

#include <functional>

namespace desktop {

class DesktopOptions;

// The window's controller set-up, kept in settings.json's "controller" entry in the form of
// keys.json (SDL's button name -> control name or "none": {"x": "jump", "a": "none"}) and
// shown by the names on the pad ("X", "D-pad left"). Every controller the window opens uses
// it.
class PadBindings : public ControlBindings {
public:
    // changed hears every change (the window applies the new buttons).
    PadBindings(DesktopOptions& options, std::function<void()> changed);

    // The default buttons with the player's changes, read as keys.json's lines are (entries
    // naming no button or control are logged and skipped), at the start and after each change.
    const engine::ControllerInput::Buttons& buttons() const { return buttons_; }

    // A button pressed on a controller; true when a wait took it.
    bool buttonPressed(Uint8 button) { return pressed(button); }

private:
    int keyNamed(const std::string& name) const override;
    std::string storedName(int key) const override;
    std::string shownName(int key) const override;
    engine::KeyCode sentBy(int key) const override;
    std::string read(rapidjson::Document& entries) const override;
    std::string write(const rapidjson::Document& entries) override;
    engine::ControllerInput::Buttons load() const;

    DesktopOptions& options_;
    engine::ControllerInput::Buttons buttons_;
};

} // namespace desktop
