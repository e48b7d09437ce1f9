#pragma once

#include <string>

namespace engine {

// Appends `text` as a JSON string literal, quotes included: quote and backslash escaped,
// control characters as \n, \r, \t or \u00XX, every other byte (UTF-8 included) as it is.
void appendJsonString(std::string& out, const std::string& text);

// The same literal as a new string.
std::string jsonString(const std::string& text);

} // namespace engine
