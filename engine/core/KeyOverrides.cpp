/*
 * Turns a JSON object of key names and values into calls to the caller's apply callback, in file
 * order. load fetches the bytes and hands them to read, which turns down an unusable text as a
 * whole before the first callback, then judges its entries one by one with codeOf. Nothing is kept
 * between calls.
 */
#include "engine/core/KeyOverrides.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/JsonParseFault.h"
#include "engine/platform/ReadFile.h"

#include <rapidjson/document.h>

#include <cstring>
#include <optional>

namespace engine {

namespace {

// A full keys.json names a few dozen keys (about 1 KB).
constexpr std::size_t kMaxFileBytes = 64 * 1024;
// Bad entries told one by one; the rest of a file of thousands is told as a count.
constexpr std::size_t kMostEntriesTold = 5;

// The code an entry's value sends; nothing when the value is not usable.
std::optional<KeyCode> codeOf(const rapidjson::Value& value, const KeyOverrides::Names& names) {
    if (value.IsString()) {
        // Tested before the caller's names, so an entry called "none" in that map is not reached.
        if (std::strcmp(value.GetString(), "none") == 0) {
            return KeyCode::None;
        }
        const auto named = names.find(value.GetString());
        if (named != names.end()) {
            return named->second;
        }
    } else if (value.IsInt() && value.GetInt() > 0 && value.GetInt() < 256) {
        return static_cast<KeyCode>(value.GetInt());
    }
    return std::nullopt;
}

} // namespace

void KeyOverrides::load(const std::string& path, const Names& names, const Apply& apply) {
    const FileRead file = readFile(path, kMaxFileBytes);
    if (file.status == FileRead::Status::Missing) {
        return; // no settings file: the defaults stand
    }
    if (!file) {
        log("Keys: cannot use \"%s\" (%s); default keys kept", path.c_str(), file.why.c_str());
        return;
    }
    read(file.bytes, path, names, apply);
}

void KeyOverrides::read(const std::string& json, const std::string& origin, const Names& names,
                        const Apply& apply) {
    // Checked ahead of the parser: a text with a fault here never reaches rapidjson.
    if (const char* fault = jsonTextFault(json)) {
        log("Keys: \"%s\" %s; default keys kept", origin.c_str(), fault);
        return;
    }
    rapidjson::Document doc;
    // Without this flag rapidjson accepts malformed UTF-8 inside strings.
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str(), json.size());
    if (doc.HasParseError()) {
        log("Keys: \"%s\" is %s; default keys kept", origin.c_str(),
            jsonParseFault(json, doc).c_str());
        return;
    }
    // A bare array or number parses without error, and GetObject below requires an object.
    if (!doc.IsObject()) {
        log("Keys: \"%s\" is not a JSON object; default keys kept", origin.c_str());
        return;
    }
    std::size_t skipped = 0;
    for (const auto& entry : doc.GetObject()) {
        // Built with its length so that an escaped zero character stays in the name for the check
        // below to find.
        const std::string name(entry.name.GetString(), entry.name.GetStringLength());
        const std::optional<KeyCode> code = codeOf(entry.value, names);
        std::string fault;
        if (!code) {
            // The order matters: apply hears only names without a zero character, and only once
            // the value is usable. A name given twice reaches it twice.
            fault = "key " + jsonString(name) + " has no usable value";
        } else if (name.find('\0') != std::string::npos || !apply(name, *code)) {
            fault = "unknown key " + jsonString(name);
        } else {
            continue;
        }
        if (++skipped <= kMostEntriesTold) {
            log("Keys: \"%s\": %s; skipped", origin.c_str(), fault.c_str());
        }
    }
    // With 7 bad entries, five get their own line and this one says 2 more, 7 in all.
    if (skipped > kMostEntriesTold) {
        log("Keys: \"%s\": %zu more bad entries skipped, %zu in all", origin.c_str(),
            skipped - kMostEntriesTold, skipped);
    }
}

} // namespace engine
