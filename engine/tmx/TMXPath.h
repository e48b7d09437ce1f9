#pragma once

#include <string>

namespace engine {

// The folder part of a path ("" for a bare name).
std::string tmxFolderOf(const std::string& path);
// A name written inside a map or tileset file, resolved against the file's folder: "." and
// "x/.." are folded away; an absolute name stands as it is.
std::string tmxJoinPath(const std::string& folder, const std::string& name);

} // namespace engine
