/*
 * Keeps the table of which key code each controller button sends, and moves it between the
 * settings' name pairs and the JSON entries that ControlBindings handles. read copies the pairs
 * out as a JSON object; write puts an edited object back, rebuilds the table through load and then
 * saves the settings. Button names come in two spellings, the one shown to the player and SDL's
 * own, and the lookups below go between these and SDL's button numbers.
 */
#include "hosts/desktop/PadBindings.h"

#include "engine/core/KeyOverrides.h"
#include "game/app/ControlMap.h"
#include "hosts/desktop/DesktopOptions.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <utility>

namespace desktop {

namespace {

// The names printed on a common pad; buttons missing here are shown by SDL's names.
constexpr std::pair<SDL_GameControllerButton, const char*> kShown[] = {
    {SDL_CONTROLLER_BUTTON_A, "A"},
    {SDL_CONTROLLER_BUTTON_B, "B"},
    {SDL_CONTROLLER_BUTTON_X, "X"},
    {SDL_CONTROLLER_BUTTON_Y, "Y"},
    {SDL_CONTROLLER_BUTTON_BACK, "Back"},
    {SDL_CONTROLLER_BUTTON_GUIDE, "Guide"},
    {SDL_CONTROLLER_BUTTON_START, "Start"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "Left stick"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "Right stick"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "LB"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "RB"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "D-pad up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "D-pad down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "D-pad left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "D-pad right"},
};

} // namespace

// load reads the settings through options_, so options_ has to stay declared before buttons_ in
// the class.
PadBindings::PadBindings(DesktopOptions& options, std::function<void()> changed)
    : ControlBindings(ControlMap::buttonNames(),
                      {{"left", "dpleft"},
                       {"right", "dpright"},
                       {"jump", "a"},
                       {"pause", "start"},
                       {"back", "b"}},
                      "button", std::move(changed)),
      options_(options), buttons_(load()) {}

// Starts from the defaults, so a button without an entry keeps its default. The entries become
// JSON text because the shared reader takes text: the pair x and jump arrives as {"x":"jump"},
// keyNamed gives 2, and slot 2 gets the code for jump.
engine::ControllerInput::Buttons PadBindings::load() const {
    engine::ControllerInput::Buttons buttons = engine::ControllerInput::defaultButtons();
    rapidjson::Document entries;
    (void)read(entries); // the settings' own entries always read
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    entries.Accept(writer);
    // Read as keys.json is, so both files mean the same by the same lines.
    engine::KeyOverrides::read(text.GetString(), "settings.json's controller entry",
                               ControlMap::buttonNames(),
                               [&](const std::string& name, engine::KeyCode code) {
                                   const int button = keyNamed(name);
                                   // An unknown name is -1, which as an index would lie far
                                   // outside the table.
                                   if (button >= 0) {
                                       buttons[static_cast<std::size_t>(button)] = code;
                                   }
                                   return button >= 0;
                               });
    return buttons;
}

// Takes either spelling, in any letter case for the shown names: "lb" is found in kShown, while
// "leftshoulder" falls through to SDL, which answers -1 for a name it does not know.
int PadBindings::keyNamed(const std::string& name) const {
    for (const auto& [button, shown] : kShown) {
        if (SDL_strcasecmp(name.c_str(), shown) == 0) {
            return button;
        }
    }
    return SDL_GameControllerGetButtonFromString(name.c_str());
}

std::string PadBindings::storedName(int key) const {
    const char* name =
        SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(key));
    // SDL gives null for a number it has no name for, and a string must not be built from null.
    return name ? name : "";
}

std::string PadBindings::shownName(int key) const {
    for (const auto& [button, shown] : kShown) {
        if (button == key) {
            return shown;
        }
    }
    return storedName(key);
}

// A negative key turns into a huge index in the cast, so it fails the size test too and sends
// None.
engine::KeyCode PadBindings::sentBy(int key) const {
    const engine::ControllerInput::Buttons& sent = buttons_;
    return static_cast<std::size_t>(key) < sent.size() ? sent[static_cast<std::size_t>(key)]
                                                       : engine::KeyCode::None;
}

std::string PadBindings::read(rapidjson::Document& entries) const {
    entries.SetObject();
    auto& allocator = entries.GetAllocator();
    // The allocator makes copies of both strings, so the document stays whole when write clears
    // the list they came from.
    for (const auto& [name, value] : options_.settings().controllerButtons) {
        entries.AddMember(rapidjson::Value(name.c_str(), allocator),
                          rapidjson::Value(value.c_str(), allocator), allocator);
    }
    return "";
}

// Replaces the whole list, so a button absent from `entries` goes back to its default. Names and
// values must all be strings. The result is empty on success, else the reason.
std::string PadBindings::write(const rapidjson::Document& entries) {
    auto& kept = options_.settings().controllerButtons;
    kept.clear();
    for (const auto& entry : entries.GetObject()) {
        kept.emplace_back(entry.name.GetString(), entry.value.GetString());
    }
    buttons_ = load(); // as the settings now stand, whether or not the file took them
    return options_.save() ? "" : "settings.json cannot be written";
}

} // namespace desktop
