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

// Why a reader refuses `text` before parsing it, or nullptr: a raw NUL, at which rapidjson
// would stop quietly and hide the rest ("holds a NUL byte"), or a broken byte-order mark
// ("starts with a broken byte-order mark"). A whole mark and no mark are both fine.
const char* jsonTextFault(std::string_view text);

// True when a number outside the strings of `text` lies far below the smallest double, as
// 0.000000024915e-324 does. rapidjson's full-precision reader (kParseFullPrecisionFlag) looks
// such a number up outside its table of powers of ten; it is 0 to any double and the game
// never writes one, so a reader that asks for full precision refuses the text first.
bool hasNumberBelowDoubles(std::string_view text);

} // namespace engine
