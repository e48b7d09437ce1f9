/*
 * Checks the type and range of a JSON value before converting it, so that the layout code can turn
 * a false result into a message of its own.
 */
#include "engine/ui/JsonFields.h"

#include <cstring>

namespace engine::ui::json {

using rapidjson::Value;

bool readPair(const Value& v, float& a, float& b) {
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) {
        return false;
    }
    a = v[0].GetFloat();
    b = v[1].GetFloat();
    return true;
}

bool readByte(const Value& v, unsigned char& out) {
    if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255) {
        return false;
    }
    out = static_cast<unsigned char>(v.GetInt());
    return true;
}

bool readColor(const Value& v, Color4B& out, bool alpha) {
    const unsigned size = v.IsArray() ? v.Size() : 0;
    // A value that is not an array counts as size 0 and ends here, as does [255, 0, 0, 128] when
    // alpha is not allowed.
    if (size != 3 && !(alpha && size == 4)) {
        return false;
    }
    unsigned char c[4] = {0, 0, 0, 255};
    for (unsigned i = 0; i < size; ++i) {
        if (!readByte(v[i], c[i])) {
            return false;
        }
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

const Value* member(const Value& object, const char* key) {
    // RapidJSON expects an object here, so the caller must have checked IsObject first.
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

bool isOneOf(const char* key, const char* const* allowed) {
    for (; *allowed; ++allowed) {
        if (std::strcmp(key, *allowed) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace engine::ui::json
