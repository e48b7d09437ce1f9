#pragma once

#include "engine/base/Value.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// The persistent preferences: typed bool / int / string values kept in
// <writable dir>/prefs.json. Every set writes the file atomically (temporary file,
// flush, rename) and keeps the previous good copy as prefs.json.bak; a damaged file
// is logged with its path and the backup is used. A damaged file is never destroyed: the
// first write moves it aside as prefs.json.damaged (prefs.json.bak.damaged for the backup).
// The store follows the writable directory: after a change it reads the new folder's file.
class KeyValueStore {
public:
    static KeyValueStore& instance();

    // Readers return `absent` for a key never written; a value stored as another type is
    // converted as Value converts it ("12abc" reads as int 12, true as "true", a number
    // beyond the int range as the nearest int).
    bool getBoolForKey(const std::string& key, bool absent = false);
    int getIntegerForKey(const std::string& key, int absent = 0);
    std::string getStringForKey(const std::string& key, const std::string& absent = "");
    // Writers store the typed value and write the file before returning (inside a Batch,
    // when it ends).
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    // The sets made while it lives are written together, once, when it ends (the outermost
    // one, when batches nest): a first run stores its starting values with one synced
    // write, not one each.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store) : store_(store) { ++store_.batches_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore& store_;
    };

    // Writes now (every set already does; kept for callers that flush explicitly).
    void flush();

    // Forgets what is in memory so the next access reads the file again (for tests that
    // change the file behind the store's back).
    void reload();

    // Told, with the reason, each time a write fails; the file on disk stays as it was.
    void setWriteFailureListener(std::function<void(const std::string& reason)> listener) {
        writeFailed_ = std::move(listener);
    }

private:
    KeyValueStore() = default;
    // Reads prefs.json, or its backup when it is missing or damaged, on first access.
    void ensureLoaded();
    void set(const std::string& key, Value value);
    // Replaces prefs.json atomically; failures are logged and leave the old file.
    void write();
    // Moves every damaged file found by the last read out of the way of the write; false
    // when one stays in place (the write must then not go ahead).
    bool keepDamagedAside();
    void reportFailure(const std::string& reason);
    std::map<std::string, Value> values_;
    bool loaded_ = false;
    // Folder the values were read from, ending with a separator; writes go there too.
    std::string directory_;
    // prefs.json, or the regular file it links to: a linked store (a synced folder) is
    // written beside its target and the link stays.
    std::string mainPath_;
    // prefs.json holds good data, so the next write may keep it as the backup.
    bool mainFileGood_ = false;
    // Damaged regular files the last read found, still in place.
    std::vector<std::string> damaged_;
    std::function<void(const std::string& reason)> writeFailed_;
    // Batches alive, and whether a set made under them waits for their end.
    int batches_ = 0;
    bool unwritten_ = false;
};

} // namespace engine
