#pragma once

#include "engine/platform/ReadFile.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Asset and writable-file access. A file name is looked up under each asset root,
// first with each search path in front of it, then as it stands ("map/level1.tmx"
// with search path "res" finds <root>/res/map/level1.tmx; "res/star.png" finds
// <root>/res/star.png).
class FileUtils {
public:
    static FileUtils& instance();

    // Folders that hold the assets, tried in order (the source assets, the build's staged
    // files); with none set, the current directory is the one root.
    void setAssetRoots(std::vector<std::string> roots);
    const std::vector<std::string>& assetRoots() const { return roots_; }
    // Folders inside each root tried before the name as it stands (the game sets "res").
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // Path of an existing regular file ("" when nothing matches); an absolute name is
    // returned as it is when that file exists.
    std::string fullPathForFilename(const std::string& name) const;
    // True when fullPathForFilename finds the file.
    bool isFileExist(const std::string& name) const;
    // A found file, whole, when it is a regular file of at most maxBytes (see readFile); a
    // name that only a folder, FIFO or device answers is refused, one nothing answers is
    // Missing.
    [[nodiscard]] FileRead getStringFromFile(const std::string& name, std::size_t maxBytes) const;
    // The first maxBytes of a found file (a header), refused or Missing as above.
    [[nodiscard]] FileRead getFileHead(const std::string& name, std::size_t maxBytes) const;

    // Files of the writable directory are read by their own path (engine::readFile), never
    // through the asset search: a regular file at exactly `path`.
    static bool isFileAtPath(const std::string& path);

    // The writable directory, absolute and ending with a separator, created (with its
    // parents) when missing. Default: $XDG_DATA_HOME/berry-run/, else
    // ~/.local/share/berry-run/.
    std::string getWritablePath() const;
    // The same path, without creating anything.
    std::string writableDirectory() const;
    // Replaces the writable directory; a relative path is taken from the current directory
    // now, so a later change of directory or the asset search cannot move it; a separator
    // is appended when missing; "" restores the default.
    void setWritablePath(const std::string& path);

private:
    FileUtils() = default;
    // The first candidate path of `name` that `accept` takes, "" for none.
    std::string findPath(const std::string& name, bool (*accept)(const std::string&)) const;
    // The regular file the name finds, else the first thing of another kind it names.
    std::string pathToRead(const std::string& name) const;

    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

} // namespace engine
