/*
 * Writes strings as JSON literals and screens JSON text before a parser sees it. The functions
 * keep no state between calls. The number check walks the text once: it steps over strings and
 * hands each number to a helper that moves the shared position past it.
 */
#include "engine/base/JsonText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace engine {

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char ch : text) {
        // Taken unsigned because a UTF-8 byte is negative where char is signed, and would pass the
        // test below 0x20 and be escaped.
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
    // A missing mark byte is passed over rather than ending the match, so a text starting EF BF
    // still gives skipped = 2. A whole mark gives 3 and is ruled out by the comparison below; an
    // empty text gives 0.
    for (const unsigned char mark : {0xEF, 0xBB, 0xBF}) {
        if (skipped < text.size() && static_cast<unsigned char>(text[skipped]) == mark) {
            ++skipped;
        }
    }
    return skipped > 0 && text.substr(0, 3) != "\xEF\xBB\xBF";
}

const char* jsonTextFault(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) {
        return "holds a NUL byte";
    }
    return hasBrokenByteOrderMark(text) ? "starts with a broken byte-order mark" : nullptr;
}

namespace {

// Far above what the capped exponent and the digits of an ordinary text add up to, so it cannot be
// mistaken for a real power.
constexpr int kNothingSignificant = 1 << 30;

bool isDigit(char ch) {
    return std::isdigit(static_cast<unsigned char>(ch)) != 0;
}

std::string_view digitsAt(std::string_view text, std::size_t& at) {
    const std::size_t from = at;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return text.substr(from, at - from);
}

// The power of ten of the first significant digit of the number that starts at `at` (0.05e1
// gives -1), or kNothingSignificant for a zero; `at` ends past the number.
int leadingPowerOfTen(std::string_view text, std::size_t& at) {
    const std::string_view integer = digitsAt(text, at);
    std::string_view fraction;
    if (at < text.size() && text[at] == '.') {
        ++at;
        fraction = digitsAt(text, at);
    }
    int exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool negative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
            ++at;
        }
        for (const char digit : digitsAt(text, at)) {
            // Capped at every digit so that a long exponent cannot overflow: the largest value
            // ever formed is 100000 * 10 + 9.
            exponent = std::min(exponent * 10 + (digit - '0'), 100000);
        }
        exponent = negative ? -exponent : exponent;
    }
    // For 0012.5e3 the integer part is 0012 and k is 2, so the result is 4 - 1 - 2 + 3 = 4.
    if (const std::size_t k = integer.find_first_not_of('0'); k != std::string_view::npos) {
        return static_cast<int>(integer.size() - 1 - k) + exponent;
    }
    // Reached only when the integer part is empty or all zeros. For 0.000000024915e-324 q is 7,
    // giving -8 - 324 = -332, which the caller reports.
    if (const std::size_t q = fraction.find_first_not_of('0'); q != std::string_view::npos) {
        return -static_cast<int>(q + 1) + exponent;
    }
    return kNothingSignificant;
}

} // namespace

bool hasNumberBelowDoubles(std::string_view text) {
    // The smallest double is 4.9e-324; anything led below 10^-325 is nothing but 0.
    constexpr int kSmallestPower = -325;
    bool inString = false;
    for (std::size_t at = 0; at < text.size();) {
        const char ch = text[at];
        if (inString) {
            // An escape takes two bytes, so an escaped quote does not end the string. A backslash
            // at the very end moves past the text, which ends the loop.
            at += ch == '\\' ? 2 : 1;
            inString = ch != '"';
        } else if (ch == '"') {
            inString = true;
            ++at;
        } else if (isDigit(ch) || ch == '.') {
            const int power = leadingPowerOfTen(text, at);
            if (power != kNothingSignificant && power < kSmallestPower) {
                return true;
            }
        } else {
            ++at;
        }
    }
    return false;
}

} // namespace engine
