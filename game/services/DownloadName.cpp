/*
 * Decides whether a download's name may be used, answering with the reason for refusal or an empty
 * string. Icon names pass the general checks first and are then compared with the extensions of
 * the game's own files.
 */
#include "game/services/DownloadName.h"

#include <cctype>

namespace {

// True when one of the extensions of `name` (the parts after its first ".") is `wanted`,
// in any case.
bool hasExtension(const std::string& name, const std::string& wanted) {
    // Each part after a dot is tested, not just the last: "a.json.png" matches both "json" and
    // "png". Only the name is lowered, so `wanted` must be in lower case.
    std::size_t dot = name.find('.');
    while (dot != std::string::npos) {
        const std::size_t next = name.find('.', dot + 1);
        const std::size_t end = next == std::string::npos ? name.size() : next;
        if (end - dot - 1 == wanted.size()) {
            bool same = true;
            for (std::size_t i = 0; i < wanted.size() && same; ++i) {
                same = std::tolower(static_cast<unsigned char>(name[dot + 1 + i])) == wanted[i];
            }
            if (same) {
                return true;
            }
        }
        dot = next;
    }
    return false;
}

// Bytes from 0x80 up are not controls, so UTF-8 letters pass.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

} // namespace

std::string DownloadName::refusal(const std::string& name) {
    if (name.empty()) {
        return "an empty name";
    }
    if (name.size() > kMaxBytes) {
        return "a name over " + std::to_string(kMaxBytes) + " bytes";
    }
    if (name[0] == '.') {
        return "a name starting with \".\"";
    }
    // Refused anywhere, so "a..b" fails too.
    if (name.find("..") != std::string::npos) {
        return "\"..\" in the name";
    }
    for (const char c : name) {
        if (c == '/' || c == '\\') {
            return "a path separator in the name";
        }
        if (isControl(static_cast<unsigned char>(c))) {
            return "a NUL or control character in the name";
        }
    }
    return "";
}

std::string DownloadName::iconRefusal(const std::string& name) {
    std::string why = refusal(name);
    if (!why.empty()) {
        return why;
    }
    for (const char* own : {"json", "jsonl", "bak", "damaged"}) {
        if (hasExtension(name, own)) {
            return std::string("named like one of the game's own files (.") + own + ")";
        }
    }
    return "";
}
