#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A tagged value: nothing, int, float, double, bool or text. Conversions never
// fail: a text converts to its leading decimal number, 0 when it has none; a number beyond
// the int range converts to the nearest int.
class Value {
public:
    enum class Type { None, Int, Float, Double, Bool, String };

    Value() = default;
    Value(int v) : type_(Type::Int), int_(v) {}
    Value(float v) : type_(Type::Float), float_(v) {}
    Value(double v) : type_(Type::Double), double_(v) {}
    Value(bool v) : type_(Type::Bool), bool_(v) {}
    Value(const char* v) : type_(Type::String), string_(v ? v : "") {}
    Value(std::string v) : type_(Type::String), string_(std::move(v)) {}

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::None; }

    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    // Ints in decimal, floats and doubles in the shortest form that reads back, bools as
    // "true"/"false", nothing as "".
    std::string asString() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    Type type_ = Type::None;
    union {
        int int_;
        float float_;
        double double_;
        bool bool_ = false;
    };
    std::string string_;
};

using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

} // namespace engine
