/*
 * Compares complete quoted results, so missing outer quotes fail too, and checks that the
 * appending form keeps what the buffer already holds.
 */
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
