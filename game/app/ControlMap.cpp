/*
 * Translates key and button codes into controls by constant tables, one shared by all screens and
 * one each for levels and menus. The shared table is searched first, so a code listed there can't
 * be given another meaning further on. The two name maps go from a control's name to a single
 * code, which can then be looked up like a real key.
 */
#include "game/app/ControlMap.h"

#include <utility>

using engine::KeyCode;

namespace {

using Binding = std::pair<KeyCode, Control>;

// Keys and buttons that mean the same on every screen.
constexpr Binding kEverywhere[] = {
    {KeyCode::A, Control::Left},         {KeyCode::LeftArrow, Control::Left},
    {KeyCode::PadLeft, Control::Left},   {KeyCode::StickLeft, Control::Left},
    {KeyCode::D, Control::Right},        {KeyCode::RightArrow, Control::Right},
    {KeyCode::PadRight, Control::Right}, {KeyCode::StickRight, Control::Right},
    {KeyCode::Escape, Control::Back},    {KeyCode::Backspace, Control::Back},
    {KeyCode::PadB, Control::Back},      {KeyCode::PadBack, Control::Back},
};

constexpr Binding kLevel[] = {
    {KeyCode::W, Control::Jump},         {KeyCode::UpArrow, Control::Jump},
    {KeyCode::Space, Control::Jump},     {KeyCode::PadA, Control::Jump},
    {KeyCode::PadStart, Control::Pause}, {KeyCode::Pause, Control::Pause},
};

constexpr Binding kMenus[] = {
    {KeyCode::W, Control::Up},           {KeyCode::UpArrow, Control::Up},
    {KeyCode::PadUp, Control::Up},       {KeyCode::StickUp, Control::Up},
    {KeyCode::S, Control::Down},         {KeyCode::DownArrow, Control::Down},
    {KeyCode::PadDown, Control::Down},   {KeyCode::StickDown, Control::Down},
    {KeyCode::Return, Control::Press},   {KeyCode::KeypadEnter, Control::Press},
    {KeyCode::Space, Control::Press},    {KeyCode::PadA, Control::Press},
    {KeyCode::PadStart, Control::Press},
};

// None doubles as "not found", which is what lets the callers go on to their second table.
template <std::size_t N> Control find(const Binding (&bindings)[N], KeyCode code) {
    for (const Binding& binding : bindings) {
        if (binding.first == code) {
            return binding.second;
        }
    }
    return Control::None;
}

} // namespace

// Space is not in the shared table, so it is Jump here and Press in inMenus; A is Left in both.
Control ControlMap::inLevel(KeyCode code) {
    const Control control = find(kEverywhere, code);
    return control != Control::None ? control : find(kLevel, code);
}

Control ControlMap::inMenus(KeyCode code) {
    const Control control = find(kEverywhere, code);
    return control != Control::None ? control : find(kMenus, code);
}

// One code stands for each name, though Jump has four in a level. "return" has a meaning only in
// menus: inLevel gives None for it.
const std::map<std::string, KeyCode>& ControlMap::fileNames() {
    static const std::map<std::string, KeyCode> names = {
        {"left", KeyCode::A},        {"right", KeyCode::D},     {"jump", KeyCode::W},
        {"pause", KeyCode::Pause},   {"back", KeyCode::Escape}, {"backspace", KeyCode::Backspace},
        {"return", KeyCode::Return},
    };
    return names;
}

// There is no "backspace" or "return" here, so a name found in fileNames() may be absent.
const std::map<std::string, KeyCode>& ControlMap::buttonNames() {
    static const std::map<std::string, KeyCode> names = {
        {"left", KeyCode::PadLeft},   {"right", KeyCode::PadRight}, {"jump", KeyCode::PadA},
        {"pause", KeyCode::PadStart}, {"back", KeyCode::PadB},
    };
    return names;
}
