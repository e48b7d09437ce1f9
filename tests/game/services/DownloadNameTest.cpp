/*
 * Runs one table of file names through two checks: the exact text DownloadName::refusal gives,
 * empty for an accepted name, and whether DownloadName::iconRefusal accepts the same name for a
 * picture.
 */
#include "game/services/DownloadName.h"

#include <gtest/gtest.h>

namespace {

TEST(DownloadNameTest, RefusesOnlyWhatLeavesOrHidesInTheFolder) {
    struct Case {
        std::string name;
        const char* refusal; // "" for a name that is fine
        bool icon;
    };
    // Where several reasons apply, the text fixes which one wins: "../x.png" also holds a
    // separator and "..", yet the leading dot is reported. The NUL case passes its length, 6,
    // because a plain literal would end at "a".
    const std::vector<Case> cases = {
        {"conf.json", "", false},
        {"icon1.png", "", true},
        {"icon@2x.png", "", true},
        {"\xc3\xad"
         "cone.png",
         "", true},
        {"app icon (1).jpg", "", true},
        {"appicon", "", true},
        {"caf\xe9.png", "", true},
        {"a:b?c*.png", "", true},
        {"x..png", "\"..\" in the name", false},
        {"..", "a name starting with \".\"", false},
        {".hidden.png", "a name starting with \".\"", false},
        {"../x.png", "a name starting with \".\"", false},
        {"a/b.png", "a path separator in the name", false},
        {"a\\b.png", "a path separator in the name", false},
        {std::string("a\0.png", 6), "a NUL or control character in the name", false},
        {"a\n.png", "a NUL or control character in the name", false},
        {"a\x7f.png", "a NUL or control character in the name", false},
        {"", "an empty name", false},
        {std::string(255, 'a'), "", true},
        {std::string(256, 'a'), "a name over 255 bytes", false},
        // A picture must not replace the game's own files.
        {"prefs.json", "", false},
        {"PREFS.JSON.BAK", "", false},
        {"analytics.jsonl", "", false},
        {"prefs.json.damaged", "", false},
        {"analytics.jsonl.1", "", false},
        {"a.json.png", "", false},
        {"jsonl.png", "", true},
        {"my.jsonx", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DownloadName::refusal(c.name), c.refusal);
        // Rows with an empty refusal but a false icon flag are names fit for a download in general
        // and not for a picture. Just emptiness is compared, so the wording may change freely.
        EXPECT_EQ(DownloadName::iconRefusal(c.name).empty(), c.icon);
    }
}

} // namespace
