/*
 * Turns property elements into typed values in one flat map. A recursive walk picks a strict
 * reader by the type attribute and descends into classes, with the dotted prefix carrying the path
 * so far. The first bad value stops the whole walk, and entries stored before it stay in the
 * output map.
 */
#include "engine/tmx/TMXProperties.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace engine {
namespace {

// strtol stops at the first character it cannot use, so the check on `end` rejects "12px". The INT
// limits matter where long is wider than int.
bool readInt(const std::string& text, Value& value) {
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX) {
        return false;
    }
    value = Value(static_cast<int>(n));
    return true;
}

bool readDouble(const std::string& text, Value& value) {
    errno = 0;
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno == ERANGE) {
        return false;
    }
    value = Value(d);
    return true;
}

bool readBool(const std::string& text, Value& value) {
    if (text == "true" || text == "1") {
        value = Value(true);
    } else if (text == "false" || text == "0") {
        value = Value(false);
    } else {
        return false;
    }
    return true;
}

// Class members are read recursively; a damaged file must not exhaust the stack.
constexpr int kMaxClassDepth = 64;

// `prefix` is empty at the top level and ends in a dot below it, so names can be appended
// directly. A missing properties element is a null node, which has no children and succeeds.
bool readInto(const pugi::xml_node& properties, const std::string& prefix, int depth, ValueMap& out,
              std::string& error) {
    if (depth > kMaxClassDepth) {
        error = "property \"" + prefix + "\" nests classes more than " +
                std::to_string(kMaxClassDepth) + " deep";
        return false;
    }
    for (pugi::xml_node property : properties.children("property")) {
        const std::string name = prefix + property.attribute("name").value();
        const std::string type = property.attribute("type").as_string("string");
        // Multi-line strings are saved as the element's text instead of a value attribute.
        const pugi::xml_attribute attribute = property.attribute("value");
        const std::string text = attribute ? attribute.value() : property.text().get();
        Value value;
        bool ok = true;
        if (type == "string" || type == "color" || type == "file") {
            value = Value(text);
        } else if (type == "int" || type == "object") {
            // An empty object reference reads as id 0, while an empty int is an error.
            ok = readInt(text.empty() && type == "object" ? "0" : text, value);
        } else if (type == "float") {
            ok = readDouble(text, value);
        } else if (type == "bool") {
            ok = readBool(text, value);
        } else if (type == "class") {
            // Members go into the same map before the class's own entry: member "key" of class
            // member "lock" in "door" becomes "door.lock.key".
            value = Value(std::string(property.attribute("propertytype").value()));
            if (!readInto(property.child("properties"), name + ".", depth + 1, out, error)) {
                return false;
            }
        } else {
            error = "property \"" + name + "\" has the unknown type \"" + type + "\"";
            return false;
        }
        if (!ok) {
            error = "property \"" + name + "\" of type " + type + " has the value \"" + text + "\"";
            return false;
        }
        // A repeated name overwrites the earlier value.
        out[name] = std::move(value);
    }
    return true;
}

} // namespace

bool readProperties(const pugi::xml_node& properties, ValueMap& out, std::string& error) {
    return readInto(properties, "", 0, out, error);
}

} // namespace engine
