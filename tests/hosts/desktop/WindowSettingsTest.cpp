// The window's size, place and full-screen state kept between runs.
#include "hosts/desktop/WindowSettings.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

using desktop::WindowSettings;
using ::testing::HasSubstr;
using testsupport::readFile;

namespace {

// GoogleTest builds a new fixture object for each test, so each starts with its own folder and no
// settings left by another.
class WindowSettingsTest : public ::testing::Test {
protected:
    // WindowSettings is given the folder with its closing slash; berry-run's --data-dir below gets
    // the path without one.
    std::string folder() const { return dir.path() + "/"; }
    // With a name alone, file() gives the path and leaves the contents as they are; the tests that
    // pass a text as well use it to write the file.
    std::string settingsFile() const { return dir.file("settings.json"); }

    testsupport::TempDir dir;
};

TEST_F(WindowSettingsTest, WhatIsSavedIsLoadedBack) {
    EXPECT_EQ(WindowSettings::load(folder()).width, 960) << "no file yet: the defaults";
    WindowSettings saved;
    saved.width = 1280;
    saved.height = 720;
    saved.x = -40; // on a display left of the main one
    saved.y = 30;
    saved.fullScreen = true;
    ASSERT_TRUE(saved.save(folder()));
    // A save goes through a ".part" copy beside the real file, and a good save must not leave it
    // behind.
    EXPECT_FALSE(std::filesystem::exists(settingsFile() + ".part"));
    const WindowSettings loaded = WindowSettings::load(folder());
    EXPECT_EQ(loaded.width, 1280);
    EXPECT_EQ(loaded.height, 720);
    EXPECT_EQ(loaded.x, -40);
    EXPECT_EQ(loaded.y, 30);
    EXPECT_TRUE(loaded.fullScreen);

    // Saved over the file that had a place of -40, 30: with x and y unset, the old place must not
    // come back.
    WindowSettings centred;
    ASSERT_TRUE(centred.save(folder()));
    EXPECT_FALSE(WindowSettings::load(folder()).x.has_value());
}

TEST_F(WindowSettingsTest, AWindowOutsideTheSizesKeptIsSavedAtTheNearestAndItsOptionsKept) {
    // Each row is the size the window was left at, then the size expected from the file.
    const std::pair<int, int> sizes[][2] = {
        {{150, 60}, {200, 120}},     // dragged smaller than the smallest
        {{1, 1}, {200, 120}},        // and to nothing
        {{9000, 5000}, {7680, 4320}} // spread over several displays
    };
    for (const auto& [size, kept] : sizes) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        WindowSettings saved;
        saved.width = size.first;
        saved.height = size.second;
        // Neither this volume nor the button is a default, so a load that fell back to the
        // defaults would show below.
        saved.musicVolume = 30;
        saved.controllerButtons = {{"x", "jump"}};
        ASSERT_TRUE(saved.save(folder()));
        testsupport::LogCapture log;
        const WindowSettings loaded = WindowSettings::load(folder());
        // load treats a size out of range as damage and gives the defaults for everything, as the
        // next test shows. So the size must be brought into range when saving, or the volume and
        // buttons would be lost with it. The text after << is built when the check fails, so
        // front() is not called on an empty list.
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        EXPECT_EQ(std::pair(loaded.width, loaded.height), kept);
        EXPECT_EQ(loaded.musicVolume, 30);
        EXPECT_EQ(loaded.controllerButtons, saved.controllerButtons);
        EXPECT_FALSE(std::filesystem::exists(settingsFile() + ".damaged"));
    }
}

TEST_F(WindowSettingsTest, ADamagedFileGivesTheDefaultsAndIsKept) {
    // Each row is a file's text and the reason logged for it. The first text is 23 characters
    // long, so the error at column 24 is just past its end, where the height's value is missing.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"width":1280,"height":)", "not valid JSON at line 1, column 24 (Invalid value)"},
        {R"([1280,720])", "not a JSON object"},
        {R"({"width":"1280","height":720})", "\"width\" is not a whole number from 200 to 7680"},
        {R"({"width":1280,"height":0})", "\"height\" is not a whole number from 120 to 4320"},
        {R"({"width":1e9,"height":720})", "\"width\" is not a whole number"},
        {R"({"width":1280,"height":720,"x":10})", "\"x\" and \"y\" go together"},
        {R"({"width":1280,"height":720,"fullScreen":1})", "\"fullScreen\" is not true or false"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        dir.file("settings.json", text);
        testsupport::LogCapture log;
        const WindowSettings loaded = WindowSettings::load(folder());
        // Nothing is taken from a file with one bad value: a width of 1280 beside a height of 0
        // still gives 960 x 540, not 1280 x 540.
        EXPECT_EQ(loaded.width, 960);
        EXPECT_EQ(loaded.height, 540);
        EXPECT_FALSE(loaded.x.has_value());
        EXPECT_FALSE(loaded.fullScreen);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_THAT(log.lines[0], HasSubstr(settingsFile() + ": " + reason));
        // The rows share one folder and their texts differ, so this also shows that each damaged
        // file replaces the copy kept from the row before.
        EXPECT_EQ(readFile(settingsFile() + ".damaged"), text);
    }
}

TEST_F(WindowSettingsTest, AFileThatCannotBeWrittenKeepsTheOldOne) {
    WindowSettings first;
    first.width = 800;
    first.height = 600;
    ASSERT_TRUE(first.save(folder()));
    // A directory cannot be opened as a file for writing, even by root, whom a read-only folder
    // would not stop.
    std::filesystem::create_directory(settingsFile() + ".part"); // in the way of the new copy
    testsupport::LogCapture log;
    WindowSettings second;
    second.width = 1024;
    EXPECT_FALSE(second.save(folder()));
    EXPECT_EQ(log.lines.size(), 1u);
    // The failed save got no further than the side copy, so the file still says 800 and not 1024.
    EXPECT_EQ(WindowSettings::load(folder()).width, 800);
}

// berry-run in a window (SDL's dummy display) keeps and restores what the file says.
TEST_F(WindowSettingsTest, TheWindowOpensAsItWasLeft) {
    // Returns berry-run's exit code, or -1 if the shell did not exit normally: std::system gives a
    // wait status, which has to be unpacked first. The frame limit makes the run end by itself.
    // The single quotes keep a path with spaces in one piece.
    const auto run = [this] {
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                                    std::string(BERRY_RUN) + "' --frames 3 --data-dir '" +
                                    dir.path() + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(run(), 0);
    const WindowSettings first = WindowSettings::load(folder());
    EXPECT_EQ(first.width, 960);
    EXPECT_EQ(first.height, 540);
    EXPECT_FALSE(first.fullScreen);

    dir.file("settings.json", R"({"width":800,"height":600,"x":12,"y":34})");
    ASSERT_EQ(run(), 0);
    // The file written above has four settings, and the run fills in the rest with their defaults.
    // The comparison is by text, so the order of the keys and the closing newline count too, and a
    // setting newly added to the file has to be added here.
    EXPECT_EQ(readFile(settingsFile()),
              "{\"width\":800,\"height\":600,\"x\":12,\"y\":34,\"fullScreen\":false,"
              "\"musicVolume\":100,\"effectsVolume\":100,\"pauseOnFocusLoss\":true,"
              "\"showTouchControls\":false}\n");

    // A place on no display now (a monitor unplugged) is not used: the window is centred.
    dir.file("settings.json", R"({"width":800,"height":600,"x":5000,"y":-4000})");
    ASSERT_EQ(run(), 0);
    const WindowSettings moved = WindowSettings::load(folder());
    ASSERT_TRUE(moved.x && moved.y);
    // The exact centre depends on the size of the display, so these bounds just show that 5000 and
    // -4000 were both given up.
    EXPECT_LT(*moved.x, 1000);
    EXPECT_GE(*moved.y, 0);

    // In full screen the window's own size is kept for when it leaves it.
    dir.file("settings.json", R"({"width":800,"height":600,"fullScreen":true})");
    ASSERT_EQ(run(), 0);
    // The size must still be 800 x 600, not that of the display the window filled.
    const WindowSettings full = WindowSettings::load(folder());
    EXPECT_EQ(full.width, 800);
    EXPECT_EQ(full.height, 600);
    EXPECT_TRUE(full.fullScreen);
}

// A display of 1280 x 720 whose usable part starts at (0, 32), beside one left of it.
TEST(WindowSettingsFitTest, ASizeIsFittedIntoTheUsableAreaAndItsPlaceKeptOnIt) {
    // A size and place, then what fitting must make of them; an empty x and y stand for a centred
    // window.
    struct Case {
        int width, height;
        std::optional<int> x, y;
        int fittedWidth, fittedHeight;
        std::optional<int> fittedX, fittedY;
    };
    // The usable area runs from 0 to 1280 across and from 32 to 720 down. A 960 x 540 window at
    // (1000, 600) can start no further right than 1280 - 960 = 320 and no lower than 720 - 540 =
    // 180. One cut down to 1280 x 688 fills the area, so (0, 32) is the one place left for it.
    const Case cases[] = {
        {960, 540, 100, 80, 960, 540, 100, 80},    // inside: as it was
        {7680, 4320, {}, {}, 1280, 688, {}, {}},   // too large, centred
        {7680, 4320, 300, 200, 1280, 688, 0, 32},  // too large: the whole area
        {960, 540, 1000, 600, 960, 540, 320, 180}, // hanging off: moved back in
        {960, 540, -5000, -40, 960, 540, 0, 32},   // a negative place: moved in
    };
    for (const Case& c : cases) {
        WindowSettings settings;
        settings.width = c.width;
        settings.height = c.height;
        settings.x = c.x;
        settings.y = c.y;
        // The arguments are the area's left, top, width and height. The settings are changed in
        // place, so all four fields are set first.
        settings.fitInto(0, 32, 1280, 688);
        EXPECT_EQ(settings.width, c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(settings.height, c.fittedHeight) << c.width << "x" << c.height;
        // Compared as optionals: in the centred row both sides must be empty, so a place made up
        // by the fitting would fail.
        EXPECT_EQ(settings.x, c.fittedX) << c.width << "x" << c.height;
        EXPECT_EQ(settings.y, c.fittedY) << c.width << "x" << c.height;
    }
}

} // namespace
