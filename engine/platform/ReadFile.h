#pragma once

#include <cstddef>
#include <string>

namespace engine {

// What reading a file found.
struct FileRead {
    enum class Status { Read, Missing, Refused };
    Status status = Status::Missing;
    std::string bytes; // the file, or its head, when Read
    std::string why;   // what is wrong with the file, when Refused ("a FIFO, not a regular file")

    explicit operator bool() const { return status == Status::Read; }
};

// The one way the engine and the game read a file. Only a regular file (or a link to one) is
// read: a folder, FIFO, device or socket is refused without blocking, judged on the opened
// descriptor so the file cannot be swapped between the check and the read. A file of more
// than maxBytes is refused before any of it is read. Missing means no such name.
[[nodiscard]] FileRead readFile(const std::string& path, std::size_t maxBytes);
// The first maxBytes of a regular file of any size (an image header), refused as above.
[[nodiscard]] FileRead readFileHead(const std::string& path, std::size_t maxBytes);

} // namespace engine
