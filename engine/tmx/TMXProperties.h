#pragma once

#include "engine/base/Value.h"

#include <pugixml.hpp>

#include <string>

namespace engine {

// Reads the <property> children of a <properties> element into `out`, typed as Tiled
// saves them: int and object ids as int, float as double, bool as bool, string, color
// ("#aarrggbb") and file (as written) as text. A class property is its class name as
// text, and each member is stored as "property.member" (nested classes likewise).
// False with a reason in `error` for a value that does not read as its type.
[[nodiscard]] bool readProperties(const pugi::xml_node& properties, ValueMap& out,
                                  std::string& error);

} // namespace engine
