/*
 * Checks the three kinds of text ReadFileUtil handles: value lists kept under one key as pieces
 * ended by "|", a configuration of four numbers taken from JSON text, and a list of apps read from
 * ad.json. List tests compare the raw stored text as well as the values read back. The JSON tests
 * run from tables of named cases, and pin which malformed input is skipped, which makes the whole
 * read fail, and what is logged.
 */
#include "game/services/ReadFileUtil.h"

#include "ServiceTest.h"

#include <optional>

namespace {

using engine::KeyValueStore;
using engine::Value;

class ValueListTest : public ServiceTest {
protected:
    // Values come back as strings whatever type was stored, so a caller converts them itself, as
    // the asInt loop below does.
    static std::vector<std::string> readTexts(const char* key) {
        std::vector<std::string> texts;
        for (const Value& value : ReadFileUtil::getValueVectorByKey(key)) {
            EXPECT_EQ(value.type(), Value::Type::String);
            texts.push_back(value.asString());
        }
        return texts;
    }
    // Bypasses the splitting, so a test sees the separators exactly as they were written.
    static std::string stored(const char* key) {
        return KeyValueStore::instance().getStringForKey(key);
    }
};

TEST_F(ValueListTest, StoresEveryValueFollowedBySeparator) {
    ReadFileUtil::setValueVectorForKey("level_star", {Value(1), Value(2), Value(3)});
    EXPECT_EQ(stored("level_star"), "1|2|3|");
    std::vector<int> numbers;
    for (const Value& value : ReadFileUtil::getValueVectorByKey("level_star")) {
        numbers.push_back(value.asInt());
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));

    ReadFileUtil::setValueVectorForKey("mixed", {Value(true), Value("ab"), Value(-7)});
    EXPECT_EQ(stored("mixed"), "true|ab|-7|");

    // An empty list does not survive a round trip: it is stored as a lone separator, which reads
    // back as one empty text.
    ReadFileUtil::setValueVectorForKey("empty", {});
    EXPECT_EQ(stored("empty"), "|");
}

TEST_F(ValueListTest, ReadsThePiecesBeforeEachSeparator) {
    const struct {
        std::optional<std::string> stored; // nullopt: key never written
        std::vector<std::string> texts;
    } cases[] = {
        {std::nullopt, {}},
        {"", {}},
        {"1|2|3|", {"1", "2", "3"}},
        {"1|2|3", {"1", "2"}}, // the piece after the last separator is dropped
        {"|", {""}},
        {"||x|", {"", "", "x"}},
    };
    for (const auto& c : cases) {
        KeyValueStore::instance().reload();
        if (c.stored) {
            KeyValueStore::instance().setStringForKey("list", *c.stored);
        }
        // The absent case reads a key that no case writes, so text left under "list" cannot reach
        // it.
        EXPECT_EQ(readTexts(c.stored ? "list" : "never_written"), c.texts)
            << "stored: " << c.stored.value_or("(absent)");
    }
}

TEST_F(ValueListTest, ReplacesOneEntryWithoutExtendingTheList) {
    const std::string tenZeros = "0|0|0|0|0|0|0|0|0|0|";
    // A replacement reads the list, changes the entry if the index exists, and writes the whole
    // list back. The write happens even when the index is out of range: "1|2|3" reads as two
    // values, index 2 matches neither, and "1|2|" is stored. A list with no values therefore
    // becomes "|".
    const struct {
        std::optional<std::string> before;
        int index;
        std::string after;
    } cases[] = {
        {tenZeros, 4, "0|0|0|0|3|0|0|0|0|0|"},
        {tenZeros, 0, "3|0|0|0|0|0|0|0|0|0|"},
        {tenZeros, 9, "0|0|0|0|0|0|0|0|0|3|"},
        {tenZeros, 10, tenZeros},
        {tenZeros, -1, tenZeros},
        {"1|2|3", 2, "1|2|"}, // the unterminated last piece is already lost on reading
        {std::nullopt, 0, "|"},
    };
    for (const auto& c : cases) {
        KeyValueStore::instance().setStringForKey("level_star", c.before.value_or(""));
        ReadFileUtil::setOneValueForKey("level_star", Value(3), c.index);
        EXPECT_EQ(stored("level_star"), c.after)
            << "before: " << c.before.value_or("(absent)") << " index " << c.index;
    }
    // The last case left a lone separator in the store, which now counts as one entry.
    EXPECT_EQ(readTexts("level_star"), std::vector<std::string>{""});
}

struct ConfCase {
    // Becomes part of the test's name, so it must be unique in its table and made of letters,
    // digits or underscores.
    const char* name;
    // A std::string rather than a char pointer, so that a case can carry a zero byte in the
    // middle.
    std::string text;
    HttpConfStruct expected;
    bool logsError;
};

class ConfTest : public ServiceTest, public ::testing::WithParamInterface<ConfCase> {};

TEST_P(ConfTest, ReadsTheLastArrayOrKeepsTheDefaults) {
    const ConfCase& c = GetParam();
    // A failed read gives the defaults in all four fields: with "[[5,\"6\",7,8]]" the valid 5 is
    // not kept either.
    const HttpConfStruct conf = ReadFileUtil::getHttpConfDataFromStr(c.text);
    EXPECT_EQ(conf.iAdmob, c.expected.iAdmob);
    EXPECT_EQ(conf.iStart, c.expected.iStart);
    EXPECT_EQ(conf.iAdVersion, c.expected.iAdVersion);
    EXPECT_EQ(conf.iShowRate, c.expected.iShowRate);
    // Compares the whole log, so a good read must be silent and a failed one must log exactly one
    // line.
    EXPECT_EQ(logs_, c.logsError ? std::vector<std::string>{"get json data err!"}
                                 : std::vector<std::string>{});
}

const HttpConfStruct kDefaults{2, 2, 0, 0};

// Only the last item of the outer array counts, and there is no falling back to an earlier one:
// "[[5,6,7,8],3]" gives the defaults. 2147483648 is one more than a 32-bit int holds. The length
// 23 is 11 characters, the zero byte and 11 more; without it the string would end at the zero byte
// and the case would test plain valid text. The 200000 open brackets must end in an ordinary
// error, where a parser recursing once per bracket could run out of stack.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConfTest,
    ::testing::Values(ConfCase{"One", "[[3,4,-1,1]]", {3, 4, -1, 1}, false},
                      ConfCase{"LastOfSeveral", "[[9,9,9,9],[5,6,7,8]]", {5, 6, 7, 8}, false},
                      ConfCase{"ExtraItemsIgnored", " [[5,6,7,8,\"x\",[]]]\n", {5, 6, 7, 8}, false},
                      ConfCase{"Empty", "", kDefaults, true},
                      ConfCase{"EmptyArray", "[]", kDefaults, true},
                      ConfCase{"NotAnArray", "{\"admob\":3}", kDefaults, true},
                      ConfCase{"LastNotAnArray", "[[5,6,7,8],3]", kDefaults, true},
                      ConfCase{"TooShort", "[[5,6,7]]", kDefaults, true},
                      ConfCase{"TextItem", "[[5,\"6\",7,8]]", kDefaults, true},
                      ConfCase{"FractionItem", "[[5,6,7,8.5]]", kDefaults, true},
                      ConfCase{"PastInt", "[[5,6,7,2147483648]]", kDefaults, true},
                      ConfCase{"TrailingComma", "[[5,6,7,8],]", kDefaults, true},
                      ConfCase{"TrailingText", "[[5,6,7,8]] x", kDefaults, true},
                      ConfCase{"NulInside", std::string("[[5,6,7,8]]\0[[1,1,1,1]]", 23), kDefaults,
                               true},
                      ConfCase{"NotUtf8", "[\"\xff\",[5,6,7,8]]", {5, 6, 7, 8}, false},
                      ConfCase{"ByteOrderMark", "\xef\xbb\xbf[[5,6,7,8]]", {5, 6, 7, 8}, false},
                      ConfCase{"BrokenByteOrderMark", "\xef[[5,6,7,8]]", kDefaults, true},
                      ConfCase{"DeepNesting", std::string(200000, '['), kDefaults, true}),
    [](const ::testing::TestParamInfo<ConfCase>& info) { return info.param.name; });

struct AdCase {
    const char* name;
    std::string file;
    std::vector<std::vector<std::string>> apps; // package, icon, type
};

class AdConfTest : public ServiceTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdConfTest, ReadsTheAppsAfterTheHeader) {
    const AdCase& c = GetParam();
    writeFile("ad.json", c.file);
    std::vector<std::vector<std::string>> apps;
    for (const HttpAdStruct& ad : ReadFileUtil::readAdConfData()) {
        // The type is turned into text so that one app compares as a plain list of three strings.
        apps.push_back({ad.sPackage, ad.sIcon, std::to_string(ad.iType)});
    }
    EXPECT_EQ(apps, c.apps);
}

// The first item is skipped whatever it holds, even when it looks like an app. A later item needs
// two texts and a number; extra items are ignored, and a malformed entry is passed over without
// ending the read. At most five apps are kept, and skipped entries do not use up a place: the 7
// after p1 costs nothing, so p5 still fits and p6 is left out. The length 7 keeps the zero byte
// inside the expected icon name.
INSTANTIATE_TEST_SUITE_P(
    Files, AdConfTest,
    ::testing::Values(
        AdCase{"HeaderOnly", "[{\"any\":[1,2]}]", {}},
        AdCase{"InFileOrder",
               "[0,[\"com.a\",\"a.png\",2],[\"com.b\",\"b.png\",7,\"extra\"]]",
               {{"com.a", "a.png", "2"}, {"com.b", "b.png", "7"}}},
        AdCase{"HeaderNotRead",
               "[[\"com.h\",\"h.png\",1],[\"com.a\",\"a.png\",3]]",
               {{"com.a", "a.png", "3"}}},
        AdCase{"MalformedSkipped",
               "[0,[\"com.a\",\"a.png\"],[1,\"b.png\",1],\"c\",[\"com.d\",\"d.png\",\"1\"],"
               "[\"com.e\",\"e.png\",1]]",
               {{"com.e", "e.png", "1"}}},
        // The download and the strip judge the icon name; the app keeps its place.
        AdCase{"AnyIconNameKept",
               "[0,[\"com.a\",\"../a.png\",1],[\"com.b\",\"x/b.png\",1],"
               "[\"com.c\",\"\",1],[\"com.d\",\"d\\u0000/../x\",1]]",
               {{"com.a", "../a.png", "1"},
                {"com.b", "x/b.png", "1"},
                {"com.c", "", "1"},
                {"com.d", std::string("d\0/../x", 7), "1"}}},
        AdCase{"NonAsciiPackageKept",
               "[0,[\"com.\xc3\xa9t\xc3\xa9\",\"i.png\",1]]",
               {{"com.\xc3\xa9t\xc3\xa9", "i.png", "1"}}},
        // Part of a Latin-1 file: not UTF-8, read as it stands.
        AdCase{"Latin1HeaderAndPackage",
               "[{\"note\":\"caf\xe9\"},[\"com.a\",\"a.png\",1],[\"com.caf\xe9\",\"b.png\",2]]",
               {{"com.a", "a.png", "1"}, {"com.caf\xe9", "b.png", "2"}}},
        AdCase{"AsManyAsTheStripShows",
               "[0,[\"p1\",\"1.png\",1],7,[\"p2\",\"2.png\",1],[\"p3\",\"3.png\",1],"
               "[\"p4\",\"4.png\",1],[\"p5\",\"5.png\",1],[\"p6\",\"6.png\",1]]",
               {{"p1", "1.png", "1"},
                {"p2", "2.png", "1"},
                {"p3", "3.png", "1"},
                {"p4", "4.png", "1"},
                {"p5", "5.png", "1"}}}),
    [](const ::testing::TestParamInfo<AdCase>& info) { return info.param.name; });

// The three failures differ in what they log: a missing file names its path, an empty file says
// nothing, and unusable JSON gives the same line as the configuration reader.
TEST_F(ServiceTest, AdConfFailuresGiveAnEmptyListAndTheirLogLine) {
    EXPECT_TRUE(ReadFileUtil::readAdConfData().empty());
    EXPECT_EQ(logs_, std::vector<std::string>{"json file is not find [" + dir_ + "ad.json]"});

    logs_.clear();
    writeFile("ad.json", "");
    EXPECT_TRUE(ReadFileUtil::readAdConfData().empty());
    EXPECT_TRUE(logs_.empty());

    // An array left open, an object where an array is needed, and a stray byte after a complete
    // array. That byte is an error here, though the same kind of byte inside a quoted text is
    // accepted.
    for (const std::string text : {"[0,[\"com.a\",\"a.png\",1]", "{\"a\":1}", "[0]\xff"}) {
        logs_.clear();
        writeFile("ad.json", text);
        EXPECT_TRUE(ReadFileUtil::readAdConfData().empty()) << text;
        EXPECT_EQ(logs_, std::vector<std::string>{"get json data err!"}) << text;
    }
}

} // namespace
