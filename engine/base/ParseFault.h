#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Where byte `offset` of `text` stands as an editor shows it: "line 3, column 14", both from
// 1, columns in characters (UTF-8 sequences count once, a leading byte-order mark not at
// all). An offset past the end stands just after the last character.
std::string textPosition(std::string_view text, std::size_t offset);

// A parser's refusal of `text` worded the same by every reader: "not valid JSON at line 3,
// column 14 (Missing a comma or '}' after an object member)". `format` names the language
// ("JSON", "XML"); the parser's closing full stop is dropped.
std::string parseFault(std::string_view format, std::string_view text, std::size_t offset,
                       std::string_view message);

} // namespace engine
