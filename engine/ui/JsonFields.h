#pragma once

#include "engine/base/Geometry.h"

#include <rapidjson/document.h>

// Typed reads of layout JSON values; each is false (out unchanged) when the value does not fit.
namespace engine::ui::json {

// The member's value, or nullptr when the object has none.
const rapidjson::Value* member(const rapidjson::Value& object, const char* key);
// Whether key is one of the null-terminated list.
bool isOneOf(const char* key, const char* const* allowed);
// [a, b] of two numbers.
bool readPair(const rapidjson::Value& v, float& a, float& b);
// An integer 0..255.
bool readByte(const rapidjson::Value& v, unsigned char& out);
// [r, g, b], or also [r, g, b, a] when alpha is allowed (alpha defaults to 255).
bool readColor(const rapidjson::Value& v, Color4B& out, bool alpha);

} // namespace engine::ui::json
