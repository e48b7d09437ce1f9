/*
 * Splits and joins slash-separated paths purely as text, without asking the file system. The
 * folder taken from a file's path is meant as the base for names written inside that file.
 */
#include "engine/tmx/TMXPath.h"

#include <vector>

namespace engine {

std::string tmxFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return std::string();
    }
    // "/a.tmx" keeps "/" as its folder; an empty string would make names inside it relative.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string tmxJoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || (!name.empty() && name[0] == '/')) {
        return name;
    }
    const bool absolute = folder[0] == '/';
    const std::string joined = folder + "/" + name;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < joined.size()) {
        std::size_t end = joined.find('/', start);
        if (end == std::string::npos) {
            end = joined.size();
        }
        const std::string part = joined.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        // A ".." with nothing left to fold stays in a relative path and is dropped at an absolute
        // root: "../../a.png" in "maps" gives "../a.png", in "/maps" it gives "/a.png".
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (!(part == ".." && absolute)) {
            parts.push_back(part);
        }
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out += (i ? "/" : "") + parts[i];
    }
    return out;
}

} // namespace engine
