#include "game/services/ReadFileUtil.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"

#include <rapidjson/document.h>

namespace {

constexpr char kSeparator = '|';
// A download keeps at most 1 MB of body, so every ad.json the game saved fits.
constexpr std::size_t kMaxAdFileBytes = 1024 * 1024;

// Each value's text, "|" between them and one more "|" at the end.
std::string joinValues(const engine::ValueVector& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += values[i].asString();
        if (i + 1 < values.size()) {
            text += kSeparator;
        }
    }
    text += kSeparator;
    return text;
}

// Strict JSON whose top level is an array. A raw NUL would end rapidjson's parse early and
// hide what follows, so it fails, as does a broken byte-order mark, which rapidjson would
// skip unseen. Text that is not UTF-8 is taken as it stands, as the default parse does (the
// host bridge makes a package id valid text). The iterative parser keeps deep nesting off
// the stack.
bool parseArray(const std::string& text, rapidjson::Document& document) {
    if (engine::jsonTextFault(text)) {
        return false;
    }
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return !document.HasParseError() && document.IsArray();
}

bool readConf(const rapidjson::Value& settings, HttpConfStruct& conf) {
    if (!settings.IsArray() || settings.Size() < 4) {
        return false;
    }
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        if (!settings[i].IsInt()) {
            return false;
        }
    }
    conf.iAdmob = settings[0].GetInt();
    conf.iStart = settings[1].GetInt();
    conf.iAdVersion = settings[2].GetInt();
    conf.iShowRate = settings[3].GetInt();
    return true;
}

// The icon name is kept whatever it holds: the download and the strip judge it, and a name
// they refuse costs that app its icon, not its place in the list.
bool readAd(const rapidjson::Value& item, HttpAdStruct& ad) {
    if (!item.IsArray() || item.Size() < 3 || !item[0].IsString() || !item[1].IsString() ||
        !item[2].IsInt()) {
        return false;
    }
    ad.sPackage.assign(item[0].GetString(), item[0].GetStringLength());
    ad.sIcon.assign(item[1].GetString(), item[1].GetStringLength());
    ad.iType = item[2].GetInt();
    return true;
}

} // namespace

void ReadFileUtil::setValueVectorForKey(const char* key, const engine::ValueVector& values) {
    engine::KeyValueStore::instance().setStringForKey(key, joinValues(values));
}

engine::ValueVector ReadFileUtil::getValueVectorByKey(const char* key) {
    const std::string text = engine::KeyValueStore::instance().getStringForKey(key);
    engine::ValueVector values;
    std::string piece;
    for (char c : text) {
        if (c == kSeparator) {
            values.emplace_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    return values;
}

void ReadFileUtil::setOneValueForKey(const char* key, const engine::Value& value, int index) {
    engine::ValueVector values = getValueVectorByKey(key);
    if (index >= 0 && static_cast<std::size_t>(index) < values.size()) {
        values[static_cast<std::size_t>(index)] = value;
    }
    setValueVectorForKey(key, values);
}

HttpConfStruct ReadFileUtil::getHttpConfDataFromStr(const std::string& text) {
    HttpConfStruct conf;
    rapidjson::Document document;
    if (!parseArray(text, document) || document.Empty() ||
        !readConf(document[document.Size() - 1], conf)) {
        engine::log("get json data err!");
        return HttpConfStruct();
    }
    return conf;
}

std::vector<HttpAdStruct> ReadFileUtil::readAdConfData() {
    const std::string path = engine::FileUtils::instance().getWritablePath() + "ad.json";
    const engine::FileRead file = engine::readFile(path, kMaxAdFileBytes);
    if (file.status == engine::FileRead::Status::Missing) {
        engine::log("json file is not find [%s]", path.c_str());
    } else if (!file) {
        engine::log("%s is refused (%s): no promoted apps", path.c_str(), file.why.c_str());
    }
    const std::string& text = file.bytes;
    std::vector<HttpAdStruct> ads;
    if (text.empty()) {
        return ads;
    }
    rapidjson::Document document;
    if (!parseArray(text, document)) {
        engine::log("get json data err!");
        return ads;
    }
    rapidjson::SizeType i = 1;
    unsigned malformed = 0;
    for (; i < document.Size() && ads.size() < static_cast<std::size_t>(kMostApps); ++i) {
        HttpAdStruct ad;
        if (readAd(document[i], ad)) {
            ads.push_back(std::move(ad));
        } else {
            ++malformed;
        }
    }
    if (malformed > 0) {
        engine::log("ad.json: %u entries are not [package, icon file name, type]: skipped",
                    malformed);
    }
    if (i < document.Size()) {
        engine::log("ad.json: the strip shows %d apps, the %u entries after them are ignored",
                    kMostApps, document.Size() - i);
    }
    return ads;
}
