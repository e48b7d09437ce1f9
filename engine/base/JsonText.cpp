#include "engine/base/JsonText.h"

#include <cstdio>

namespace engine {

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", byte);
                out += escape;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

std::string jsonString(const std::string& text) {
    std::string out;
    appendJsonString(out, text);
    return out;
}

bool hasBrokenByteOrderMark(std::string_view text) {
    std::size_t skipped = 0;
    for (const unsigned char mark : {0xEF, 0xBB, 0xBF}) {
        if (skipped < text.size() && static_cast<unsigned char>(text[skipped]) == mark) {
            ++skipped;
        }
    }
    return skipped > 0 && text.substr(0, 3) != "\xEF\xBB\xBF";
}

} // namespace engine
