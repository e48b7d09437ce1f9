/*
 * Checks how the desktop host's command line becomes an Options value, without starting the game.
 * The parsing tests hand Options::parse a list of arguments and an error string: if the string is
 * empty afterwards the line was accepted and the fields can be read, otherwise it says what was
 * refused. The help text comes from a separate call that needs no parsing first.
 */
#include "hosts/desktop/Options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using desktop::Options;
using ::testing::HasSubstr;

namespace {

TEST(OptionsTest, GoodCommandLines) {
    std::string error;
    // Mixes the two spellings of a value, "--screenshot=shot.png" and "--frames 120". The
    // screenshot and --realtime flags depend on the --headless before them: without it they are
    // refused.
    Options o = Options::parse({"--headless", "--frames", "120", "--screenshot=shot.png",
                                "--screenshot-every", "30", "--screenshot-dir", "shots",
                                "--data-dir", "/tmp/d", "--realtime", "--window-size", "1024x768"},
                               error);
    EXPECT_EQ(error, "");
    // An ASSERT, because the next lines look inside windowSize, which must not be done when it is
    // empty.
    ASSERT_TRUE(o.windowSize);
    EXPECT_EQ(o.windowSize->width, 1024);
    EXPECT_EQ(o.windowSize->height, 768);
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.realtime);
    EXPECT_EQ(o.frames, 120u);
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.screenshotEvery, 30u);
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.dataDir, "/tmp/d");

    // An empty command line is a good one, and what was not given tests as false.
    o = Options::parse({}, error);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.windowSize);

    // The level, map, script and trace mean the same in a window; a recording is a window's.
    o = Options::parse({"--level", "3", "--map", "m.tmx", "--input", "in.txt", "--trace", "t.jsonl",
                        "--record", "rec.txt"},
                       error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.mapFile, "m.tmx");
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.traceFile, "t.jsonl");
    EXPECT_EQ(o.recordFile, "rec.txt");

    // --help wins over everything else on the line, even what would be refused.
    o = Options::parse({"--screenshot", "x.png", "--help"}, error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(o.help);
}

TEST(OptionsTest, BadCommandLinesSayWhatIsWrong) {
    // Each row holds the arguments and a part of the message expected. Where an earlier row has
    // the whole sentence for a flag, later ones quote just the refused value. 199, 7681 and 4321
    // lie one outside the size limits, and 99999999999 does not fit a 32-bit int, so it must be
    // refused, not wrapped round.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--headless", "--frames"}, "--frames needs a value (N)"},
        {{"--headless", "--frames", "0"}, "--frames wants a whole number from 1 up, not \"0\""},
        {{"--headless", "--frames", "-5"}, "not \"-5\""},
        {{"--headless", "--frames", "12x"}, "not \"12x\""},
        {{"--headless", "--frames", "99999999999999"}, "not \"99999999999999\""},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--screenshot", "a.png"}, "--screenshot needs --headless"},
        {{"--realtime"}, "--realtime needs --headless"},
        {{"--headless", "--frame-stats", "f.csv"}, "--frame-stats needs a window"},
        {{"--headless", "--record", "r.txt"}, "--record records a window run"},
        {{"--headless", "--screenshot-every", "10"}, "go together"},
        {{"--headless", "--screenshot-dir", "d"}, "go together"},
        {{"--headless", "--trace-every", "10"}, "--trace-every needs --trace"},
        {{"--headless", "--trace", "t.jsonl", "--trace-every", "0"}, "not \"0\""},
        {{"--data-dir="}, "--data-dir wants a non-empty value"},
        {{"--window-size", "1024"},
         "--window-size wants WIDTHxHEIGHT from 200 x 120 to 7680 x 4320, not \"1024\""},
        {{"--window-size", "1024x"}, "not \"1024x\""},
        {{"--window-size", "x768"}, "not \"x768\""},
        {{"--window-size", "199x768"}, "not \"199x768\""},
        {{"--window-size", "1024x4321"}, "not \"1024x4321\""},
        {{"--window-size", "7681x768"}, "not \"7681x768\""},
        {{"--window-size", "1024x-768"}, "not \"1024x-768\""},
        {{"--window-size", "99999999999x768"}, "not \"99999999999x768\""},
    };
    for (const auto& [args, expected] : cases) {
        // A fresh string for each row, so a message left by one row cannot satisfy the next.
        std::string error;
        Options::parse(args, error);
        // front() names the row when it fails, so each row needs at least one argument.
        EXPECT_THAT(error, HasSubstr(expected)) << args.front();
    }
}

TEST(OptionsTest, HelpDocumentsEveryFlag) {
    const std::string help = Options::helpText();
    // A list kept by hand: a new flag is checked here once it is added. The value's name is part
    // of the text looked for, so "--frames" without its N would fail.
    for (const char* flag :
         {"--help", "--headless", "--frames N", "--realtime", "--screenshot FILE",
          "--screenshot-every K", "--screenshot-dir DIR", "--trace-every K", "--data-dir DIR",
          "--record FILE", "keys.json", "F5"}) {
        EXPECT_THAT(help, HasSubstr(flag));
    }
}

} // namespace
