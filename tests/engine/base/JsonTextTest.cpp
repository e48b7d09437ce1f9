#include "engine/base/JsonText.h"

#include <gtest/gtest.h>

TEST(JsonText, EscapesQuotesBackslashesAndControlCharactersOnly) {
    struct Case {
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {"", R"("")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"a\\b", R"("a\\b")"},
        {"1\n2\r3\t4", R"("1\n2\r3\t4")"},
        {std::string("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
        {"caf\xc3\xa9 \x7f", "\"caf\xc3\xa9 \x7f\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::jsonString(c.text), c.expected) << c.text;
    }
    std::string out = "[";
    engine::appendJsonString(out, "x");
    EXPECT_EQ(out, R"(["x")");
}

// rapidjson skips each byte of a UTF-8 byte-order mark that is there, in order.
TEST(JsonText, APartOfAByteOrderMarkIsBrokenAndTheWholeOneIsNot) {
    const struct {
        const char* text;
        bool broken;
    } cases[] = {
        {"[1]", false},    {"\xef\xbb\xbf[1]", false}, {"", false},
        {"\xef[1]", true}, {"\xef\xbb[1]", true},      {"\xbb\xbf[1]", true},
        {"\xbf[1]", true}, {"\xef\xbf", true},         {"\xc3\xa9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::hasBrokenByteOrderMark(c.text), c.broken) << c.text;
    }
}
