/*
 * Turns UTF-8 text into UTF-16 units and hands them to the JVM as a string. The conversion loop
 * takes one character at a time from a decoder that moves the shared position forward by at least
 * one byte, so malformed input cannot stall it. The decoder yields either a valid code point or
 * the replacement character, and the loop splits large code points into surrogate pairs.
 */
#include "engine/platform/jni/JavaString.h"

#include <limits>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool inRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// Allowed range of the second byte after `lead`; the first that rules out overlong forms,
// surrogates and values past U+10FFFF (the well-formed table of Unicode, chapter 3).
void secondByteRange(unsigned char lead, unsigned char& low, unsigned char& high) {
    low = 0x80;
    high = 0xBF;
    if (lead == 0xE0) {
        // E0 9F BF would give U+07FF, which already fits in two bytes.
        low = 0xA0;
    } else if (lead == 0xED) {
        // ED A0 80 would give U+D800, a surrogate.
        high = 0x9F;
    } else if (lead == 0xF0) {
        low = 0x90;
    } else if (lead == 0xF4) {
        // F4 90 80 80 would give U+110000, just past the last code point.
        high = 0x8F;
    }
}

// Decodes one character at `pos` and advances past it.
char32_t decodeOne(const std::string& text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    int continuation = 0;
    char32_t code = 0;
    if (inRange(lead, 0xC2, 0xDF)) {
        continuation = 1;
        code = lead & 0x1F;
    } else if (inRange(lead, 0xE0, 0xEF)) {
        continuation = 2;
        code = lead & 0x0F;
    } else if (inRange(lead, 0xF0, 0xF4)) {
        continuation = 3;
        code = lead & 0x07;
    } else {
        // Reached by stray continuation bytes, by C0 and C1, which could only start overlong
        // forms, and by F5 and above. Just the one byte is consumed.
        return kReplacement;
    }
    unsigned char low = 0;
    unsigned char high = 0;
    secondByteRange(lead, low, high);
    for (int i = 0; i < continuation; ++i) {
        if (pos >= text.size()) {
            return kReplacement;
        }
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (!inRange(byte, low, high)) {
            return kReplacement; // this byte starts the next character
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (byte & 0x3F);
        ++pos;
        // Only the second byte has a narrowed range; later ones may be any continuation byte.
        low = 0x80;
        high = 0xBF;
    }
    return code;
}

} // namespace

std::u16string utf16FromUtf8(const std::string& text) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, and four bytes give two.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code = decodeOne(text, pos);
        if (code < 0x10000) {
            out.push_back(static_cast<char16_t>(code));
        } else {
            // U+1F600 leaves offset 0xF600, whose top ten bits give D83D and low ten bits DE00.
            const char32_t offset = code - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        }
    }
    return out;
}

jstring newJavaString(JNIEnv* env, const std::string& text) {
    const std::u16string units = utf16FromUtf8(text);
    // A larger count would not fit the signed jsize passed to NewString.
    if (units.size() > static_cast<std::size_t>(std::numeric_limits<jsize>::max())) {
        return nullptr;
    }
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 unit");
    jstring result = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                    static_cast<jsize>(units.size()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return result;
}

} // namespace engine
