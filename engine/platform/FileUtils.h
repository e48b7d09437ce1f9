#pragma once

#include <optional>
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

    // Folders that hold the assets, tried in order (the source assets, the build's staged files).
    void setAssetRoots(std::vector<std::string> roots);
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // Absolute path of an existing file; an absolute name is returned as it is; "" when
    // nothing matches.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    std::optional<std::vector<unsigned char>> getDataFromFile(const std::string& name) const;
    std::optional<std::string> getStringFromFile(const std::string& name) const;

    // Ends with a separator; created on first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

private:
    FileUtils() = default;
    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

} // namespace engine
