#pragma once

#include "engine/base/Value.h"
#include "game/BuildSettings.h"
#include "game/app/OwnAdsLayout.h"

#include <string>
#include <vector>

// Settings of "conf.json".
struct HttpConfStruct {
    int iAdmob = 2;
    int iStart = 2;
    int iAdVersion = 0;
    int iShowRate = 0;
};

// One promoted app of "ad.json".
struct HttpAdStruct {
    std::string sPackage = BuildSettings::kDefaultPackage;
    std::string sIcon = "icon1.png";
    int iType = 1;
};

// Stored value lists ("1|2|3|" under one key of the key-value store) and the readers of
// the downloaded configuration files. Static operations only.
class ReadFileUtil {
public:
    ReadFileUtil() = delete;

    // Stores every value's text followed by "|"; an empty list is a lone "|".
    static void setValueVectorForKey(const char* key, const engine::ValueVector& values);
    // The texts before each "|" of the stored string; empty for an absent key.
    static engine::ValueVector getValueVectorByKey(const char* key);
    // Replaces entry `index`; an index outside the list changes no entry.
    static void setOneValueForKey(const char* key, const engine::Value& value, int index);

    // The last element of the JSON array `text` as four ints; the defaults when the text
    // does not parse or that element is not an array of at least four ints.
    static HttpConfStruct getHttpConfDataFromStr(const std::string& text);
    // The promoted apps of the saved "ad.json" in the writable directory, in file order,
    // skipping the header element and every element that is not [package, icon, type], and
    // at most as many as the strip shows: the rest are ignored, with one log line.
    static std::vector<HttpAdStruct> readAdConfData();

    static constexpr int kMostApps = OwnAdsLayout::kMostIcons;
};
