/*
 * Turns asset names into paths by trying candidates on disk, and works out and creates the
 * writable directory. Reads go through one search, findPath, which takes the test a candidate must
 * pass as a parameter, so regular files and other kinds of entry share the same order. Roots and
 * search paths are plain state read at each lookup, so a change affects the next call. The
 * writable path is kept apart and is not part of the search.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    if (folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts as one.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string withSeparator(std::string path) {
    // An empty path stays empty rather than becoming "/", the root; setWritablePath("") relies on
    // this to restore the default.
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return home;
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return ".";
}

std::string defaultWritablePath() {
    // The XDG rules say a relative $XDG_DATA_HOME is invalid and must be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') {
        // The name's trailing slash gives the result its closing separator: "/data" becomes
        // "/data/berry-run/".
        return joinPath(dataHome, "berry-run/");
    }
    return joinPath(homeDirectory(), ".local/share/berry-run/");
}

std::string absolutePath(const std::string& path) {
    if (path.empty() || path.front() == '/') {
        return path;
    }
    std::string here(PATH_MAX, '\0');
    if (!::getcwd(here.data(), here.size())) {
        log("files: cannot read the current directory (%s); %s stays relative",
            std::strerror(errno), path.c_str());
        return path;
    }
    // Cuts the buffer at the terminator getcwd wrote; otherwise the joined name would follow a run
    // of NUL bytes.
    here.resize(std::strlen(here.c_str()));
    return joinPath(here, path.rfind("./", 0) == 0 ? path.substr(2) : path);
}

// mkdir -p: creates every missing folder of the path.
bool makeDirectories(const std::string& path) {
    // The search starts at 1 to skip a leading slash: "/a/b/" tries "/a", "/a/b", then the whole
    // path.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat info {};
    // EEXIST is also what mkdir reports when a plain file has the name, so only this last check
    // proves the path is a folder.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool existsAtAll(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

void FileUtils::setAssetRoots(std::vector<std::string> roots) {
    roots_ = std::move(roots);
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
}

std::string FileUtils::findPath(const std::string& name, bool (*accept)(const std::string&)) const {
    if (name.empty()) {
        return "";
    }
    if (name.front() == '/') {
        return accept(name) ? name : "";
    }
    static const std::vector<std::string> currentDirectory{""};
    for (const std::string& root : roots_.empty() ? currentDirectory : roots_) {
        for (const std::string& searchPath : searchPaths_) {
            std::string candidate = joinPath(joinPath(root, searchPath), name);
            if (accept(candidate)) {
                return candidate;
            }
        }
        std::string candidate = joinPath(root, name);
        if (accept(candidate)) {
            return candidate;
        }
    }
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    return findPath(name, isRegularFile);
}

std::string FileUtils::pathToRead(const std::string& name) const {
    // A FIFO or folder in the asset's place is read (and refused, saying what it is) rather
    // than passed over as if nothing were there.
    std::string path = findPath(name, isRegularFile);
    // The second pass runs only after no regular file was found under any root, so a folder in an
    // early root cannot hide a real file in a later one.
    return path.empty() ? findPath(name, existsAtAll) : path;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

FileRead FileUtils::getStringFromFile(const std::string& name, std::size_t maxBytes) const {
    return readFile(pathToRead(name), maxBytes);
}

FileRead FileUtils::getFileHead(const std::string& name, std::size_t maxBytes) const {
    return readFileHead(pathToRead(name), maxBytes);
}

bool FileUtils::isFileAtPath(const std::string& path) {
    return !path.empty() && isRegularFile(path);
}

std::string FileUtils::writableDirectory() const {
    return writablePath_.empty() ? defaultWritablePath() : writablePath_;
}

std::string FileUtils::getWritablePath() const {
    std::string path = writableDirectory();
    if (!makeDirectories(path)) {
        log("files: cannot create writable directory %s: %s", path.c_str(), std::strerror(errno));
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    // The order matters only for the empty path, which both helpers pass through. From "/home/u",
    // "./save" is stored as "/home/u/save/".
    writablePath_ = withSeparator(absolutePath(path));
}

} // namespace engine
