#pragma once

#include <string>

namespace engine {

// Keeps a data folder to one game at a time. Each game holds its whole store in memory and
// writes all of it, so two on one folder would wipe each other's progress. The lock is an
// flock on the folder's "berry-run.lock", which the kernel drops when the holder ends, however
// it ends: it never goes stale. The file holds the holder's pid, for the refusal's message.
class DataFolderLock {
public:
    enum class Outcome {
        Held,       // this object holds the folder until it is destroyed or released
        Busy,       // another game holds it
        Unavailable // nothing can be locked there (a read-only folder, a file system without locks)
    };

    DataFolderLock() = default;
    ~DataFolderLock() { release(); }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock of `folder` (an existing folder, ending with a separator or not) without
    // waiting. For Busy and Unavailable, `message` says why, naming the folder.
    [[nodiscard]] Outcome acquire(const std::string& folder, std::string& message);
    void release();

private:
    int fd_ = -1;
};

} // namespace engine
