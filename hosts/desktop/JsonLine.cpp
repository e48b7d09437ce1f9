/*
 * Appends JSON tokens to one string, with a single flag telling whether the next token needs a
 * comma before it. Values and closing brackets set the flag, while keys and opening brackets clear
 * it, so no stack of open containers is kept. Nesting is not checked: the caller pairs each begin
 * with its end.
 */
#include "hosts/desktop/JsonLine.h"

#include "engine/base/JsonText.h"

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

// The cleared flag keeps the value off a comma: key("a"), value(1), key("b") appends "a":1,"b": in
// that order.
JsonLine& JsonLine::key(const std::string& name) {
    separate();
    text_ += engine::jsonString(name);
    text_ += ':';
    needComma_ = false;
    return *this;
}

JsonLine& JsonLine::value(const std::string& text) {
    separate();
    text_ += engine::jsonString(text);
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
    // Catches NaN as well, which "%.9g" would print as a bare word that no JSON parser accepts.
    if (!std::isfinite(number)) {
        text_ += "null"; // JSON has no infinities
        return *this;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", number);
    text_ += buffer;
    return *this;
}

} // namespace desktop
