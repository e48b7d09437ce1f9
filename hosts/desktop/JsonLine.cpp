#include "hosts/desktop/JsonLine.h"

#include <cmath>
#include <cstdio>

namespace desktop {

void JsonLine::separate() {
    if (needComma_) {
        text_ += ',';
    }
    needComma_ = true;
}

JsonLine& JsonLine::beginObject() {
    separate();
    text_ += '{';
    needComma_ = false;
    return *this;
}

JsonLine& JsonLine::endObject() {
    text_ += '}';
    needComma_ = true;
    return *this;
}

JsonLine& JsonLine::beginArray() {
    separate();
    text_ += '[';
    needComma_ = false;
    return *this;
}

JsonLine& JsonLine::endArray() {
    text_ += ']';
    needComma_ = true;
    return *this;
}

JsonLine& JsonLine::key(const std::string& name) {
    separate();
    text_ += quoted(name);
    text_ += ':';
    needComma_ = false;
    return *this;
}

JsonLine& JsonLine::value(const std::string& text) {
    separate();
    text_ += quoted(text);
    return *this;
}

JsonLine& JsonLine::null() {
    separate();
    text_ += "null";
    return *this;
}

JsonLine& JsonLine::value(bool flag) {
    separate();
    text_ += flag ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::value(int number) {
    return value(static_cast<long long>(number));
}

JsonLine& JsonLine::value(long long number) {
    separate();
    text_ += std::to_string(number);
    return *this;
}

JsonLine& JsonLine::value(unsigned long long number) {
    separate();
    text_ += std::to_string(number);
    return *this;
}

JsonLine& JsonLine::value(double number) {
    separate();
    if (!std::isfinite(number)) {
        text_ += "null"; // JSON has no infinities
        return *this;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", number);
    text_ += buffer;
    return *this;
}

std::string JsonLine::quoted(const std::string& text) {
    std::string out = "\"";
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
    return out;
}

} // namespace desktop
