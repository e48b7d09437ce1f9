// The keys.json reader every host shares.
#include "engine/core/KeyOverrides.h"

#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using engine::KeyCode;
using engine::KeyOverrides;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::LogCapture;

namespace {

const KeyOverrides::Names kNames = {{"left", KeyCode::A}};

// Every entry the reader hands over, as "name=code"; names starting with "No" are no keys.
struct Heard {
    std::vector<std::string> entries;
    KeyOverrides::Apply apply() {
        return [this](const std::string& key, KeyCode code) {
            entries.push_back(key + "=" + std::to_string(int(code)));
            return key.rfind("No", 0) != 0;
        };
    }
};

TEST(KeyOverridesTest, EntriesReachTheHostInFileOrderAndUnknownKeysAreTold) {
    Heard heard;
    LogCapture log;
    KeyOverrides::read(R"({"J": "left", "Space": "none", "K": 146, "Nope": "left",
                           "Q\u0000": "left", "L": "fly"})",
                       "keys.json", kNames, heard.apply());
    // A name with a NUL in it is no key name, whatever the host's lookup would make of it.
    EXPECT_THAT(heard.entries, ElementsAre("J=124", "Space=0", "K=146", "Nope=124"));
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_THAT(log.lines[0], HasSubstr("keys.json\": unknown key \"Nope\""));
    EXPECT_THAT(log.lines[1], HasSubstr("unknown key \"Q\\u0000\""));
    EXPECT_THAT(log.lines[2], HasSubstr("key \"L\" has no usable value"));
}

// A file of thousands of bad entries says a few of them and how many there were, and the
// good entries among them still count.
TEST(KeyOverridesTest, ManyBadEntriesAreToldByAFewLinesAndACount) {
    std::string json = "{";
    for (int i = 0; i < 6000; ++i) {
        json += "\"Nothing" + std::to_string(i) + "\": " + (i % 2 ? "\"left\", " : "999, ");
    }
    json += "\"J\": \"left\"}";
    Heard heard;
    LogCapture log;
    KeyOverrides::read(json, "/data/keys.json", kNames, heard.apply());
    EXPECT_EQ(heard.entries.back(), "J=124");
    ASSERT_EQ(log.lines.size(), 6u);
    EXPECT_THAT(log.lines[0], HasSubstr("key \"Nothing0\" has no usable value"));
    EXPECT_THAT(log.lines[1], HasSubstr("unknown key \"Nothing1\""));
    EXPECT_THAT(log.lines[5], HasSubstr("\"/data/keys.json\": 5995 more bad entries skipped, "
                                        "6000 in all"));
}

} // namespace
