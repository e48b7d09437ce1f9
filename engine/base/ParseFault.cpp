/*
 * Turns a byte offset into the line and column an editor shows, and words a parser's error around
 * it.
 */
#include "engine/base/ParseFault.h"

#include <algorithm>

namespace engine {

std::string textPosition(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    const std::size_t lineStart = before.rfind('\n') + 1; // npos + 1 is 0: the first line
    std::size_t column = 1;
    for (std::size_t at = lineStart; at < before.size(); ++at) {
        // Continuation bytes belong to the character before them.
        column += (static_cast<unsigned char>(before[at]) & 0xC0) != 0x80;
    }
    // The mark's first byte was counted as a character and its other two as continuation bytes, so
    // one step back undoes it.
    if (lineStart == 0 && before.substr(0, 3) == "\xEF\xBB\xBF") {
        --column; // editors show no byte-order mark
    }
    // Only newlines before the offset count, so an offset on a newline belongs to the line it
    // ends.
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string parseFault(std::string_view format, std::string_view text, std::size_t offset,
                       std::string_view message) {
    if (!message.empty() && message.back() == '.') {
        message.remove_suffix(1);
    }
    return "not valid " + std::string(format) + " at " + textPosition(text, offset) + " (" +
           std::string(message) + ")";
}

} // namespace engine
