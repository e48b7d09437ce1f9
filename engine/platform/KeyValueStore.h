#pragma once

#include "engine/base/Value.h"

#include <map>
#include <string>

namespace engine {

// The persistent preferences: typed bool / int / string values kept in
// <writable dir>/prefs.json. Every set writes the file atomically (temporary file,
// flush, rename) and keeps the previous good copy as prefs.json.bak; a damaged file
// is logged with its path and the backup is used.
class KeyValueStore {
public:
    static KeyValueStore& instance();

    bool getBoolForKey(const std::string& key, bool absent = false);
    int getIntegerForKey(const std::string& key, int absent = 0);
    std::string getStringForKey(const std::string& key, const std::string& absent = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    // Writes now (every set already does; kept for callers that flush explicitly).
    void flush();

    // Forgets what is in memory so the next access reads the file of the current
    // writable directory (used after the writable directory changes, and by tests).
    void reload();

private:
    KeyValueStore() = default;
    void ensureLoaded();
    void set(const std::string& key, Value value);
    void write();
    std::map<std::string, Value> values_;
    bool loaded_ = false;
    // Folder the values were read from, ending with a separator; writes go there too.
    std::string directory_;
    // prefs.json holds good data, so the next write may keep it as the backup.
    bool mainFileGood_ = false;
};

} // namespace engine
