// The stored progress, "prefs.json": what a damaged or hand-edited file makes of the store,
// and that a write keeps everything it read (or the damaged file, aside).
#include "tests/fuzz/FuzzTargets.h"

#include "engine/base/JsonText.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"

#include <rapidjson/document.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>
#include <vector>

namespace fuzz {

namespace {

using Reading = std::tuple<std::string, int, bool>;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// rapidjson skips any part of a byte-order mark unseen; the store takes only a whole one.
bool startsWithPartOfAMark(const std::string& text) {
    const unsigned char first = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
    return (first == 0xEF || first == 0xBB || first == 0xBF) && text.rfind("\xEF\xBB\xBF", 0) != 0;
}

// The keys of the file when it is the store's kind of file (one JSON object, no NUL, nothing
// before it but a whole byte-order mark).
bool keysOf(const std::string& text, std::vector<std::string>& keys) {
    if (text.find('\0') != std::string::npos || engine::hasNumberBelowDoubles(text) ||
        startsWithPartOfAMark(text)) {
        return false;
    }
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag>(
        text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        return false;
    }
    for (const auto& member : document.GetObject()) {
        keys.emplace_back(member.name.GetString(), member.name.GetStringLength());
    }
    return true;
}

std::vector<Reading> read(const std::vector<std::string>& keys) {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    std::vector<Reading> out;
    for (const std::string& key : keys) {
        out.emplace_back(store.getStringForKey(key, "(absent)"), store.getIntegerForKey(key, -7),
                         store.getBoolForKey(key, true));
    }
    return out;
}

} // namespace

int store(const std::uint8_t* data, std::size_t size) {
    prepareEngine();
    const std::string folder = scratchFolder();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry.path());
    }
    const std::string input = text(data, size);
    std::ofstream(folder + "prefs.json", std::ios::binary) << input;
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    store.reload();

    std::vector<std::string> keys;
    const bool good = keysOf(input, keys);
    const std::vector<Reading> before = read(keys);
    // A key of our own, so the write cannot change one that was read.
    std::string probe = "fuzz probe";
    while (std::find(keys.begin(), keys.end(), probe) != keys.end()) {
        probe += "+";
    }
    store.setIntegerForKey(probe, 1);
    store.reload();
    FUZZ_CHECK(read(keys) == before);
    FUZZ_CHECK(store.getIntegerForKey(probe) == 1);
    // Nothing is lost: a file the store could not use is kept aside as it was.
    const std::string aside = folder + "prefs.json.damaged";
    FUZZ_CHECK(good != std::filesystem::exists(aside));
    FUZZ_CHECK(good || slurp(aside) == input);
    return 0;
}

} // namespace fuzz
