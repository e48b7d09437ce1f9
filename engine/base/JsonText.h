#pragma once

#include <string>
#include <string_view>

namespace engine {

// Appends `text` as a JSON string literal, quotes included: quote and backslash escaped,
// control characters as \n, \r, \t or \u00XX, every other byte (UTF-8 included) as it is.
void appendJsonString(std::string& out, const std::string& text);

// The same literal as a new string.
std::string jsonString(const std::string& text);

// True when `text` starts with part of a UTF-8 byte-order mark but not all of it. rapidjson
// skips the mark's three bytes one by one when it reads text of a given length, so such a
// damaged start would pass unseen; readers refuse it (a whole mark stays skipped).
bool hasBrokenByteOrderMark(std::string_view text);

} // namespace engine
