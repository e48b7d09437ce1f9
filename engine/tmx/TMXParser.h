#pragma once

#include "engine/tmx/TMXMapInfo.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Where the parser reads the map and its external tilesets, and checks that tileset
// images exist. Tests feed it from memory; the game goes through FileUtils.
struct TMXFileSource {
    std::function<std::optional<std::string>(const std::string& path)> read;
    std::function<bool(const std::string& path)> exists;
    // The first maxBytes of a file (an image header); when unset, `head` cuts `read`.
    std::function<std::optional<std::string>(const std::string& path, std::size_t maxBytes)>
        readHead = {};

    std::optional<std::string> head(const std::string& path, std::size_t maxBytes) const;

    static TMXFileSource fileUtils();
};

// A parsed map, or what is wrong: "<file>: <what>".
struct TMXLoadResult {
    std::optional<TMXMapInfo> map;
    std::string error;

    explicit operator bool() const { return map.has_value(); }
};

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
