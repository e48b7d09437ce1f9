/*
 * Turns a failed rapidjson parse into a message by passing its offset and English description to
 * parseFault.
 */
#include "engine/platform/JsonParseFault.h"

#include "engine/base/ParseFault.h"

#include <rapidjson/error/en.h>

namespace engine {

std::string jsonParseFault(std::string_view text, const rapidjson::ParseResult& result) {
    return parseFault("JSON", text, result.Offset(), rapidjson::GetParseError_En(result.Code()));
}

} // namespace engine
