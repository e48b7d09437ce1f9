/*
 * Converts a tagged value to the type asked for by switching on its tag, and compares two values.
 * asFloat() goes through asDouble(), while asInt() sends text and floating-point numbers through
 * helpers that keep the result within int. A None value yields 0, false or an empty string.
 */
#include "engine/base/Value.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// Leading decimal number of a text, as C's atoi reads it, but saturating
// instead of overflowing.
long long leadingInteger(const std::string& s) {
    // Skips white space, takes one optional sign, then reads digits up to the first other
    // character: " -12px" gives -12, and "px" gives 0.
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    long long n = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        n = n * 10 + (s[i] - '0');
        // Capping at every digit keeps the next n * 10 + 9 far inside long long. The cap is one
        // above INT_MAX so that "-2147483648" still reaches INT_MIN; clampToInt() trims the
        // positive case.
        if (n > static_cast<long long>(INT_MAX) + 1) {
            n = static_cast<long long>(INT_MAX) + 1;
        }
    }
    return negative ? -n : n;
}

int clampToInt(long long n) {
    if (n > INT_MAX) {
        return INT_MAX;
    }
    if (n < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(n);
}

// Truncates toward zero like a cast, but a number beyond the int range gives the nearest int
// and NaN gives 0, where the cast is undefined.
int truncateToInt(double v) {
    // NaN compares false with everything, so it would slip past both range tests below and reach
    // the cast.
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (v <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

// Fewest significant digits that read back as the same number of type T.
template <typename T> std::string shortest(T v, T (*parse)(const char*, char**)) {
    char buffer[40];
    // Adds a digit until the text parses back to v, so 0.1f stops at "0.1" after one round.
    // Seventeen significant digits are enough for any double. NaN never equals itself and runs
    // through all the rounds, which still leaves its text in the buffer.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(v));
        if (parse(buffer, nullptr) == v) {
            break;
        }
    }
    return buffer;
}

} // namespace

int Value::asInt() const {
    switch (type_) {
    case Type::Int:
        return int_;
    case Type::Float:
        return truncateToInt(float_);
    case Type::Double:
        return truncateToInt(double_);
    case Type::Bool:
        return bool_ ? 1 : 0;
    case Type::String:
        return clampToInt(leadingInteger(string_));
    case Type::None:
        break;
    }
    return 0;
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

double Value::asDouble() const {
    switch (type_) {
    case Type::Int:
        return int_;
    case Type::Float:
        return float_;
    case Type::Double:
        return double_;
    case Type::Bool:
        return bool_ ? 1.0 : 0.0;
    case Type::String:
        // strtod also takes fractions and exponents, so "1e3" is 1000 here but 1 in asInt(), which
        // stops at the first non-digit.
        return std::strtod(string_.c_str(), nullptr);
    case Type::None:
        break;
    }
    return 0.0;
}

bool Value::asBool() const {
    switch (type_) {
    case Type::Int:
        return int_ != 0;
    case Type::Float:
        return float_ != 0.0f;
    case Type::Double:
        return double_ != 0.0;
    case Type::Bool:
        return bool_;
    case Type::String:
        // Only these three texts are false; "0.0" and "no" count as true.
        return !string_.empty() && string_ != "0" && string_ != "false";
    case Type::None:
        break;
    }
    return false;
}

std::string Value::asString() const {
    switch (type_) {
    case Type::Int:
        return std::to_string(int_);
    case Type::Float:
        return shortest(float_, std::strtof);
    case Type::Double:
        return shortest(double_, std::strtod);
    case Type::Bool:
        return bool_ ? "true" : "false";
    case Type::String:
        return string_;
    case Type::None:
        break;
    }
    return "";
}

bool Value::operator==(const Value& other) const {
    // Nothing is converted for the comparison, so an Int 1 and a Double 1.0 are unequal.
    if (type_ != other.type_) {
        return false;
    }
    switch (type_) {
    case Type::Int:
        return int_ == other.int_;
    case Type::Float:
        return float_ == other.float_;
    case Type::Double:
        return double_ == other.double_;
    case Type::Bool:
        return bool_ == other.bool_;
    case Type::String:
        return string_ == other.string_;
    case Type::None:
        break;
    }
    return true;
}

} // namespace engine
