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

// The smallest double is 4.9e-324: a number led by a digit below 10^-325 is refused, wherever
// its point and exponent put that digit; zeros and strings never are.
TEST(JsonText, ANumberFarBelowTheSmallestDoubleIsFound) {
    const struct {
        const char* text;
        bool below;
    } cases[] = {
        {R"({"eg":-0.00000002491554335512009841e-324})", true},
        {R"({"a":1e-326})", true},
        {R"({"a":0.1e-325})", true},
        {R"({"a":12e-327})", true},
        {R"({"a":[1,2,1e-400]})", true},
        {R"({"a":1e-99999999999})", true},
        {R"({"a":1e-325})", false},
        {R"({"a":4.9406564584124654e-324})", false},
        {R"({"a":10e-326})", false},
        {R"({"a":0.0e-400,"b":0e-999})", false},
        {R"({"a":1e308,"b":-2.5,"c":17})", false},
        {R"({"1e-400":"1e-400 \" 1e-400"})", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::hasNumberBelowDoubles(c.text), c.below) << c.text;
    }
}
