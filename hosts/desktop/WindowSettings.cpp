#include "hosts/desktop/WindowSettings.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/JsonParseFault.h"
#include "engine/platform/ReadFile.h"
#include "engine/platform/WriteFileAtomically.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <filesystem>

namespace desktop {

namespace {

namespace fs = std::filesystem;

// A window file is a few dozen bytes; anything far bigger is not one.
constexpr std::size_t kMaxFileBytes = 4096;
// Applied in both directions, so a position runs from -1048576 to 1048576. Negative values are
// legal, since a display left of or above the main one has them.
constexpr int kMaxPosition = 1 << 20;

// Reads an int member in [low, high] into out; an error text, empty when good or absent.
std::string readInt(const rapidjson::Value& object, const char* name, int low, int high,
                    std::optional<int>& out) {
    const auto member = object.FindMember(name);
    // An absent member is no error, and out is left untouched, so the caller can tell "not given"
    // from a value.
    if (member == object.MemberEnd()) {
        return "";
    }
    // The type is tested first because GetInt may only be called on an int. 960.0 and "960" are
    // both refused.
    if (!member->value.IsInt() || member->value.GetInt() < low || member->value.GetInt() > high) {
        return std::string("\"") + name + "\" is not a whole number from " + std::to_string(low) +
               " to " + std::to_string(high);
    }
    out = member->value.GetInt();
    return "";
}

// Reads a bool member into out; an error text, empty when good or absent.
std::string readBool(const rapidjson::Value& object, const char* name, std::optional<bool>& out) {
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd()) {
        return "";
    }
    if (!member->value.IsBool()) {
        return std::string("\"") + name + "\" is not true or false";
    }
    out = member->value.GetBool();
    return "";
}

// Reads the controller's entries (an object of strings); an error text, empty when good or
// absent.
std::string readButtons(const rapidjson::Value& object,
                        std::vector<std::pair<std::string, std::string>>& out) {
    const auto member = object.FindMember("controller");
    if (member == object.MemberEnd()) {
        return "";
    }
    const auto bad = std::string("\"controller\" is not an object of button names and controls");
    if (!member->value.IsObject()) {
        return bad;
    }
    for (const auto& entry : member->value.GetObject()) {
        if (!entry.value.IsString()) {
            return bad;
        }
        out.emplace_back(entry.name.GetString(), entry.value.GetString());
    }
    return "";
}

// The controller's entries as JSON text.
std::string buttonsText(const std::vector<std::pair<std::string, std::string>>& entries) {
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    writer.StartObject();
    for (const auto& [name, value] : entries) {
        writer.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
        writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    return text.GetString();
}

// What is wrong with text as a window file; empty when it is good (settings filled in).
std::string parse(const std::string& text, WindowSettings& settings) {
    if (text.size() > kMaxFileBytes) {
        return "longer than " + std::to_string(kMaxFileBytes) + " bytes";
    }
    if (const char* fault = engine::jsonTextFault(text)) {
        return fault;
    }
    rapidjson::Document document;
    document.Parse<rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
    if (document.HasParseError()) {
        return engine::jsonParseFault(text, document);
    }
    if (!document.IsObject()) {
        return "not a JSON object";
    }
    std::optional<int> width;
    std::optional<int> height;
    std::string error =
        readInt(document, "width", WindowSettings::kMinWidth, WindowSettings::kMaxWidth, width);
    if (error.empty()) {
        error = readInt(document, "height", WindowSettings::kMinHeight, WindowSettings::kMaxHeight,
                        height);
    }
    if (error.empty()) {
        error = readInt(document, "x", -kMaxPosition, kMaxPosition, settings.x);
    }
    if (error.empty()) {
        error = readInt(document, "y", -kMaxPosition, kMaxPosition, settings.y);
    }
    if (error.empty() && settings.x.has_value() != settings.y.has_value()) {
        error = "\"x\" and \"y\" go together";
    }
    std::optional<int> music;
    std::optional<int> effects;
    if (error.empty()) {
        error = readInt(document, "musicVolume", 0, PlayerOptions::kMaxVolume, music);
    }
    if (error.empty()) {
        error = readInt(document, "effectsVolume", 0, PlayerOptions::kMaxVolume, effects);
    }
    std::optional<bool> full;
    std::optional<bool> pause;
    std::optional<bool> touch;
    for (const auto& [name, out] : {std::pair{"fullScreen", &full},
                                    {"pauseOnFocusLoss", &pause},
                                    {"showTouchControls", &touch}}) {
        if (error.empty()) {
            error = readBool(document, name, *out);
        }
    }
    std::vector<std::pair<std::string, std::string>> buttons;
    if (error.empty()) {
        error = readButtons(document, buttons);
    }
    if (!error.empty()) {
        return error;
    }
    settings.controllerButtons = std::move(buttons);
    settings.width = width.value_or(settings.width);
    settings.height = height.value_or(settings.height);
    settings.fullScreen = full.value_or(false);
    settings.musicVolume = music.value_or(settings.musicVolume);
    settings.effectsVolume = effects.value_or(settings.effectsVolume);
    settings.pauseOnFocusLoss = pause.value_or(settings.pauseOnFocusLoss);
    settings.showTouchControls = touch.value_or(settings.showTouchControls);
    return "";
}

} // namespace

std::string WindowSettings::sizeRange() {
    return "from " + std::to_string(kMinWidth) + " x " + std::to_string(kMinHeight) + " to " +
           std::to_string(kMaxWidth) + " x " + std::to_string(kMaxHeight);
}

void WindowSettings::fitInto(int areaX, int areaY, int areaWidth, int areaHeight) {
    if (areaWidth <= 0 || areaHeight <= 0) {
        return; // no area known: nothing to fit into
    }
    width = std::min(width, areaWidth);
    height = std::min(height, areaHeight);
    if (x && y) {
        x = std::clamp(*x, areaX, areaX + areaWidth - width);
        y = std::clamp(*y, areaY, areaY + areaHeight - height);
    }
}

WindowSettings WindowSettings::load(const std::string& folder) {
    const std::string path = folder + kFileName;
    const engine::FileRead file = engine::readFile(path, kMaxFileBytes);
    if (file.status == engine::FileRead::Status::Missing) {
        return {}; // first start
    }
    if (!file) {
        // Not copied aside: it may be a FIFO or far too large to copy.
        engine::log("%s is refused (%s): the window opens at its defaults", path.c_str(),
                    file.why.c_str());
        return {};
    }
    WindowSettings settings;
    const std::string error = parse(file.bytes, settings);
    if (error.empty()) {
        return settings;
    }
    std::error_code ignored;
    fs::copy_file(path, path + ".damaged", fs::copy_options::overwrite_existing, ignored);
    engine::log("%s: %s: the window and the options take their defaults (the file is kept as "
                "%s.damaged)",
                path.c_str(), error.c_str(), kFileName);
    return {};
}

bool WindowSettings::save(const std::string& folder) const {
    const std::string path = folder + kFileName;
    // A window can be dragged below the smallest size (a window manager need not enforce it,
    // and none does under Xvfb): kept as it is, load would refuse the file and every option in
    // it would be lost, so the size is kept within what load takes.
    std::string text = "{\"width\":" + std::to_string(std::clamp(width, kMinWidth, kMaxWidth)) +
                       ",\"height\":" + std::to_string(std::clamp(height, kMinHeight, kMaxHeight));
    if (x && y) {
        text += ",\"x\":" + std::to_string(*x) + ",\"y\":" + std::to_string(*y);
    }
    const auto flag = [](bool on) { return on ? std::string("true") : std::string("false"); };
    text += ",\"fullScreen\":" + flag(fullScreen) +
            ",\"musicVolume\":" + std::to_string(musicVolume) +
            ",\"effectsVolume\":" + std::to_string(effectsVolume) +
            ",\"pauseOnFocusLoss\":" + flag(pauseOnFocusLoss) +
            ",\"showTouchControls\":" + flag(showTouchControls);
    if (!controllerButtons.empty()) {
        text += ",\"controller\":" + buttonsText(controllerButtons);
    }
    text += "}\n";
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    std::string error;
    if (!engine::writeFileAtomically(path, text.data(), text.size(), error)) {
        engine::log("Cannot keep the window's size and place: %s", error.c_str());
        return false;
    }
    return true;
}

} // namespace desktop
