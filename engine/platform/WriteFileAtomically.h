#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Writes `size` bytes to "<path>.part" beside `path`, checking every write, the flush and
// the close, then renames it over `path`: `path` is either the whole new file or left as
// it was. False with the reason in `error` ("<file>: <what>"); no ".part" file is left.
// A symbolic link is followed to the file it names (the link stays a link). An existing
// FIFO or device is written into instead, never replaced; a FIFO nobody reads fails.
// `syncToDisk` also waits for the bytes to reach the disk before the rename, for files that
// must survive a power cut (downloads); screenshots skip it to stay fast.
[[nodiscard]] bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                                       std::string& error, bool syncToDisk = false);

// Opens `path` for writing without waiting for a reader: a FIFO nobody reads fails at once
// ("nothing reads it") instead of hanging; after the open, writes block as usual. `flags` are
// added to O_WRONLY (O_CREAT | O_TRUNC makes a regular file as fopen's "w" does). The
// descriptor, or -1 with the reason in `error`.
[[nodiscard]] int openWithoutWaiting(const std::string& path, int flags, std::string& error);

// Replaces `path` by the file it names once its symbolic links are followed (that file may
// not exist yet); false with the reason in `error` when the links loop or cannot be read.
[[nodiscard]] bool followLinks(std::string& path, std::string& error);

} // namespace engine
