#pragma once

#include <string>

namespace desktop {

// Builds one line of JSON by hand, so floats come out exactly as "%.9g" prints them.
// Members and array items are separated automatically.
class JsonLine {
public:
    JsonLine& beginObject();
    JsonLine& endObject();
    JsonLine& beginArray();
    JsonLine& endArray();
    // The key of the next value inside an object.
    JsonLine& key(const std::string& name);
    JsonLine& value(const std::string& text);
    JsonLine& value(const char* text) { return value(std::string(text)); }
    JsonLine& value(bool flag);
    JsonLine& value(int number);
    JsonLine& value(long long number);
    JsonLine& value(unsigned long long number);
    JsonLine& value(double number);
    JsonLine& value(float number) { return value(static_cast<double>(number)); }
    JsonLine& null();

    const std::string& text() const { return text_; }

private:
    void separate();

    std::string text_;
    bool needComma_ = false;
};

} // namespace desktop
