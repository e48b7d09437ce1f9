#include "engine/platform/KeyValueStore.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/JsonParseFault.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/WriteFileAtomically.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

const char* const kFileName = "prefs.json";
// The game keeps a few dozen short values (about 1 KB); a store can grow a thousandfold.
constexpr std::size_t kMaxStoreBytes = 1024 * 1024;

// Missing and Damaged both lead to the backup, but only Damaged is logged and gets its file moved
// aside.
enum class ReadResult { Ok, Missing, Damaged };

// Reads one flat object of typed values; `why` says what is wrong with a damaged file.
ReadResult readStoreFile(const std::string& path, std::map<std::string, Value>& values,
                         std::string& why) {
    const FileRead file = readFile(path, kMaxStoreBytes);
    if (file.status == FileRead::Status::Missing) {
        return ReadResult::Missing;
    }
    if (!file) {
        why = "is refused: " + file.why;
        return ReadResult::Damaged;
    }
    const std::string* text = &file.bytes;
    // A raw NUL would hide a truncated or overwritten file.
    if (const char* fault = jsonTextFault(*text)) {
        why = fault;
        return ReadResult::Damaged;
    }
    if (hasNumberBelowDoubles(*text)) {
        why = "holds a number far below the smallest double";
        return ReadResult::Damaged;
    }
    // No encoding check: text values are stored byte for byte and must read back the same.
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag>(
        text->data(), text->size());
    if (document.HasParseError()) {
        why = "is " + jsonParseFault(*text, document);
        return ReadResult::Damaged;
    }
    if (!document.IsObject()) {
        why = "is not a JSON object";
        return ReadResult::Damaged;
    }
    values.clear();
    for (const auto& member : document.GetObject()) {
        std::string key(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& v = member.value;
        if (v.IsBool()) {
            values[key] = Value(v.GetBool());
        } else if (v.IsInt()) {
            values[key] = Value(v.GetInt());
        } else if (v.IsNumber() && std::isfinite(v.GetDouble())) {
            values[key] = Value(v.GetDouble());
        } else if (v.IsNumber()) {
            // rapidjson reads some tiny numbers (1e-324) as nan, which no write can store:
            // kept, it would make the next prefs.json unreadable.
            log("prefs: %s: key %s holds a number that cannot be read; ignored", path.c_str(),
                key.c_str());
        } else if (v.IsString()) {
            values[key] = Value(std::string(v.GetString(), v.GetStringLength()));
        } else {
            log("prefs: %s: key %s holds no bool, number or text; ignored", path.c_str(),
                key.c_str());
        }
    }
    return ReadResult::Ok;
}

// Writes each value as the JSON type that readStoreFile turns back into the same kind, with two
// exceptions: a Float comes back as a Double, and a None as text.
std::string serialize(const std::map<std::string, Value>& values) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : values) {
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        switch (value.type()) {
        case Value::Type::Bool:
            writer.Bool(value.asBool());
            break;
        case Value::Type::Int:
            writer.Int(value.asInt());
            break;
        case Value::Type::Float:
        case Value::Type::Double:
            writer.Double(value.asDouble());
            break;
        case Value::Type::String:
        case Value::Type::None: {
            std::string text = value.asString();
            writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
            break;
        }
        }
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Writes the whole text and forces it to the disk before returning.
bool writeSynced(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    // The order matters: fflush hands the buffered bytes to the system, and only then can fsync
    // force them to the disk.
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
              std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // fclose comes first in the condition so that the file is closed even when an earlier step
    // failed; its own failure also counts as a failed write.
    return std::fclose(file) == 0 && ok;
}

// Makes the renames inside the folder survive a power cut, not only a crash.
void syncDirectory(const std::string& directory) {
    // Best effort: the new file is already in place by now, so a folder that cannot be opened does
    // not turn the write into a failure.
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    return store;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool absent) {
    ensureLoaded();
    auto found = values_.find(key);
    return found == values_.end() ? absent : found->second.asBool();
}

int KeyValueStore::getIntegerForKey(const std::string& key, int absent) {
    ensureLoaded();
    auto found = values_.find(key);
    return found == values_.end() ? absent : found->second.asInt();
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& absent) {
    ensureLoaded();
    auto found = values_.find(key);
    return found == values_.end() ? absent : found->second.asString();
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    set(key, Value(value));
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    set(key, Value(value));
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Value(value));
}

void KeyValueStore::flush() {
    ensureLoaded();
    write();
}

// Clearing loaded_ is enough to restart everything, since ensureLoaded() works out the folder, the
// damaged list and mainFileGood_ afresh. The failure listener stays set.
void KeyValueStore::reload() {
    loaded_ = false;
    values_.clear();
}

void KeyValueStore::set(const std::string& key, Value value) {
    ensureLoaded();
    values_[key] = std::move(value);
    if (batches_ > 0) {
        unwritten_ = true;
        return;
    }
    write();
}

KeyValueStore::Batch::~Batch() {
    if (--store_.batches_ == 0 && store_.unwritten_) {
        store_.unwritten_ = false;
        store_.write();
    }
}

void KeyValueStore::ensureLoaded() {
    FileUtils& files = FileUtils::instance();
    if (loaded_ && directory_ == files.writableDirectory()) {
        return;
    }
    loaded_ = true;
    values_.clear();
    damaged_.clear();
    directory_ = files.getWritablePath();
    mainPath_ = directory_ + kFileName;
    std::string linked = mainPath_;
    std::string ignored; // a broken link is replaced like a damaged file
    if (followLinks(linked, ignored) && FileUtils::isFileAtPath(linked)) {
        mainPath_ = linked;
    }
    const std::string& mainPath = mainPath_;
    std::string backupPath = mainPath + ".bak";
    std::string why;
    ReadResult main = readStoreFile(mainPath, values_, why);
    mainFileGood_ = main == ReadResult::Ok;
    if (mainFileGood_) {
        return;
    }
    if (main == ReadResult::Damaged) {
        log("prefs: %s %s; using the backup %s", mainPath.c_str(), why.c_str(), backupPath.c_str());
        // A folder in its place is left alone: the write then fails and says so.
        if (FileUtils::isFileAtPath(mainPath)) {
            damaged_.push_back(mainPath);
        }
    }
    ReadResult backup = readStoreFile(backupPath, values_, why);
    if (backup == ReadResult::Damaged) {
        log("prefs: backup %s %s; starting empty", backupPath.c_str(), why.c_str());
        if (FileUtils::isFileAtPath(backupPath)) {
            damaged_.push_back(backupPath);
        }
        values_.clear();
    } else if (backup == ReadResult::Missing && main == ReadResult::Damaged) {
        log("prefs: no backup %s; starting empty", backupPath.c_str());
    }
}

// New text to a temporary file, synced; the current good file becomes the backup; the
// temporary file takes its place. A kill at any point leaves either prefs.json or the
// backup holding every value whose write had returned.
void KeyValueStore::write() {
    const std::string& mainPath = mainPath_;
    std::string backupPath = mainPath + ".bak";
    std::string tempPath = mainPath + ".tmp";
    if (!writeSynced(tempPath, serialize(values_))) {
        const std::string reason = std::strerror(errno);
        log("prefs: cannot write %s: %s", tempPath.c_str(), reason.c_str());
        ::unlink(tempPath.c_str());
        reportFailure(reason);
        return;
    }
    if (!keepDamagedAside()) {
        ::unlink(tempPath.c_str());
        reportFailure("a damaged copy cannot be moved aside");
        return;
    }
    // A damaged or missing prefs.json must not replace the backup that was used instead.
    if (mainFileGood_ && ::rename(mainPath.c_str(), backupPath.c_str()) != 0) {
        log("prefs: cannot keep %s as %s: %s", mainPath.c_str(), backupPath.c_str(),
            std::strerror(errno));
    }
    if (::rename(tempPath.c_str(), mainPath.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        log("prefs: cannot replace %s: %s", mainPath.c_str(), reason.c_str());
        ::unlink(tempPath.c_str());
        mainFileGood_ = false;
        reportFailure(reason);
        return;
    }
    syncDirectory(mainPath.substr(0, mainPath.rfind('/') + 1));
    mainFileGood_ = true;
}

// Files that cannot be moved stay listed, so the next write tries them again. If the main file
// moves and the backup does not, only the backup is retried.
bool KeyValueStore::keepDamagedAside() {
    std::vector<std::string> left;
    for (const std::string& path : damaged_) {
        const std::string aside = path + ".damaged";
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            log("prefs: the damaged %s is kept as %s", path.c_str(), aside.c_str());
        } else {
            log("prefs: cannot keep the damaged %s as %s: %s", path.c_str(), aside.c_str(),
                std::strerror(errno));
            left.push_back(path);
        }
    }
    damaged_ = std::move(left);
    return damaged_.empty();
}

void KeyValueStore::reportFailure(const std::string& reason) {
    if (writeFailed_) {
        writeFailed_(reason);
    }
}

} // namespace engine
