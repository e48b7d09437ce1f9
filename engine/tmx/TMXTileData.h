#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Turns the text of a layer's <data> element into exactly `count` gids (flip bits kept).
// encoding is "csv" or "base64"; compression (base64 only) is "", "zlib", "gzip" or "zstd".
// False with a reason in `error` when the text is malformed or holds a different number
// of tiles.
[[nodiscard]] bool decodeTileData(const std::string& text, const std::string& encoding,
                                  const std::string& compression, std::size_t count,
                                  std::vector<std::uint32_t>& gids, std::string& error);

} // namespace engine
