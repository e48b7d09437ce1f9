/*
 * Pins how one value type converts between text, numbers and booleans, including input that is
 * malformed or too large.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Value;

TEST(Value, TextConvertsToItsLeadingDecimalNumber) {
    struct Case {
        const char* text;
        int expected;
    };
    // Parsing skips the leading space and stops at the first character that does not fit, so "-7|"
    // gives -7; text without a leading number gives 0.
    const Case cases[] = {{"3", 3},
                          {"12abc", 12},
                          {"", 0},
                          {"abc", 0},
                          {"-7|", -7},
                          {" 42", 42},
                          {"99999999999", 2147483647},
                          {"2.9", 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(Value(c.text).asInt(), c.expected) << c.text;
    }
}

TEST(Value, TextFormsReadBack) {
    EXPECT_EQ(Value(3).asString(), "3");
    EXPECT_EQ(Value(true).asString(), "true");
    // Widened to double, 0.1f is slightly more than 0.1, so its text has to be chosen at float
    // precision.
    EXPECT_EQ(Value(0.1f).asString(), "0.1");
    EXPECT_EQ(Value(0.1).asString(), "0.1");
    EXPECT_EQ(Value().asString(), "");
    EXPECT_EQ(Value(2.5).asInt(), 2);
    EXPECT_TRUE(Value("true").asBool());
    EXPECT_FALSE(Value("0").asBool());
}

TEST(Value, NumbersBeyondTheIntRangeConvertToTheNearestInt) {
    struct Case {
        Value value;
        int expected;
    };
    // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
    // minus applies.
    const Case cases[] = {{Value(1e10), 2147483647},  {Value(-1e10), -2147483647 - 1},
                          {Value(3e38f), 2147483647}, {Value(std::nan("")), 0},
                          {Value(-2.9), -2},          {Value(2147483647.0), 2147483647}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.asInt(), c.expected) << c.value.asString();
    }
}
