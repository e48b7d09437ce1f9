#pragma once

#include <rapidjson/error/error.h>

#include <string>
#include <string_view>

namespace engine {

// rapidjson's refusal of `text` in the words every reader uses (see parseFault); a Document
// converts to its ParseResult.
std::string jsonParseFault(std::string_view text, const rapidjson::ParseResult& result);

} // namespace engine
