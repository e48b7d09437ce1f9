#pragma once

#include "engine/platform/ReadFile.h"
#include "engine/tmx/TMXMapInfo.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Where the parser reads the map and its external tilesets, and checks that tileset
// images exist. Tests feed it from memory; the game goes through FileUtils. `read` refuses a
// file over maxBytes, as engine::readFile does.
struct TMXFileSource {
    std::function<FileRead(const std::string& path, std::size_t maxBytes)> read;
    std::function<bool(const std::string& path)> exists;
    // The first maxBytes of a file (an image header); when unset, `head` cuts `read`.
    std::function<FileRead(const std::string& path, std::size_t maxBytes)> readHead = {};

    FileRead head(const std::string& path, std::size_t maxBytes) const;

    static TMXFileSource fileUtils();
};

// A parsed map, or what is wrong: "<file>: <what>".
struct TMXLoadResult {
    std::optional<TMXMapInfo> map;
    std::string error;

    explicit operator bool() const { return map.has_value(); }
};

// A map file, and an external tileset: the largest level is 1.4 KB and its tileset 1.3 KB.
// A designer's map saved as CSV at the cell limit takes about 10 MB.
inline constexpr std::size_t kMaxTMXMapBytes = 32u << 20;
inline constexpr std::size_t kMaxTMXTilesetBytes = 4u << 20;

// Reads orthogonal TMX maps as Tiled (1.8 and later) saves them: embedded and external
// tilesets, layer data in csv, base64, and base64 compressed with zlib, gzip or zstd.
// Every failure is also written to the engine log.
class TMXParser {
public:
    explicit TMXParser(TMXFileSource files = TMXFileSource::fileUtils());

    // Names inside the map are resolved against the folder of `file`.
    [[nodiscard]] TMXLoadResult parseFile(const std::string& file) const;
    // `xml` is the map's text; relative names inside it are resolved against baseFolder;
    // `name` stands for the map in messages.
    [[nodiscard]] TMXLoadResult parseString(const std::string& xml, const std::string& baseFolder,
                                            const std::string& name) const;

private:
    TMXFileSource files_;
};

} // namespace engine
