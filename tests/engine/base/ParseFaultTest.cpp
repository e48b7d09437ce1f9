#include "engine/base/ParseFault.h"

#include <gtest/gtest.h>

// Positions as an editor's status bar shows them, whatever the parser's byte offset.
TEST(ParseFault, TellsTheLineAndColumnAnEditorShows) {
    const struct {
        const char* text;
        std::size_t offset;
        const char* where;
    } cases[] = {
        {"", 0, "line 1, column 1"},
        {"{\"a\" 1}", 5, "line 1, column 6"},
        {"{\n  \"a\" 1\n}", 8, "line 2, column 7"},
        {"{\r\n\"a\" 1}", 7, "line 2, column 5"},       // Windows line ends
        {"[\"caf\xC3\xA9\" x]", 9, "line 1, column 9"}, // é is one character
        {"\xEF\xBB\xBF{x}", 4, "line 1, column 2"},     // the mark is not shown
        {"\xEF\xBB\xBF\n{x}", 5, "line 2, column 2"},
        {"[1,\n", 99, "line 2, column 1"}, // past the end: after the last one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::textPosition(c.text, c.offset), c.where) << c.text;
    }
    EXPECT_EQ(engine::parseFault("JSON", "{\n  \"a\" 1\n}", 8,
                                 "Missing a colon after a name of object member."),
              "not valid JSON at line 2, column 7 (Missing a colon after a name of object member)");
}
