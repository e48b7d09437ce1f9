// The keyboard's and the controller's set-up as the options panel uses them: a control put on a
// key leaves its old one, refused keys change nothing, the stored form stays readable and
// keeps the player's own lines, and a reset forgets the panel's changes.
#include "hosts/desktop/DesktopOptions.h"
#include "hosts/desktop/KeyBindings.h"
#include "hosts/desktop/PadBindings.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using engine::KeyCode;

struct Step {
    const char* control; // nullptr: a reset
    const char* key;
    const char* refused; // the message, "" when it is taken
    const char* stored;  // the entries afterwards, "name=value" in the stored order
    const char* shown;   // the control's key afterwards
};

class ControlBindingsTest : public ::testing::Test {
protected:
    std::string folder() const { return dir.path() + "/"; }

    // The keys.json entries, one "name=value" each.
    std::string keysStored() const {
        std::ifstream in(dir.file("keys.json"));
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        std::string out;
        if (doc.IsObject()) {
            for (const auto& entry : doc.GetObject()) {
                out += std::string(out.empty() ? "" : " ") + entry.name.GetString() + "=" +
                       (entry.value.IsString() ? entry.value.GetString() : "?");
            }
        }
        return out;
    }
    static std::string padStored(desktop::DesktopOptions& options) {
        std::string out;
        for (const auto& [name, value] : options.settings().controllerButtons) {
            out += (out.empty() ? "" : " ") + name + "=" + value;
        }
        return out;
    }
    static void play(KeySetup& setup, const std::vector<Step>& steps,
                     const std::function<std::string()>& stored) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.control ? step.control : "reset") + " on " + step.key);
            const std::string message =
                step.control ? setup.bind(step.control, step.key) : setup.reset();
            EXPECT_EQ(message, step.refused);
            EXPECT_EQ(stored(), step.stored);
            if (step.control) {
                EXPECT_EQ(setup.keyOf(step.control), step.shown);
            }
        }
    }

    testsupport::TempDir dir;
    int changes = 0;
};

TEST_F(ControlBindingsTest, KeysReplaceTheControlsOldKeyAndRefuseTakenOnes) {
    std::ofstream(dir.file("keys.json")) << R"({"F1": "none"})"; // the player's own line
    desktop::KeyBindings keys(folder(), [this] { ++changes; });
    play(keys,
         {
             {"jump", "K", "", "F1=none W=none K=jump", "K"},
             {"jump", "L", "", "F1=none W=none L=jump", "L"}, // K works nothing again
             {"jump", "W", "", "F1=none", "W"},               // the default: no entries left
             {"left", "Space", "Space is already jump; pick another key", "F1=none", "A"},
             {"pause", "Return", "Return is needed on the menus; pick another key", "F1=none",
              "Pause"},
             {"jump", "Up", "", "F1=none W=none Up=jump", "Up"},      // already a jump key
             {"left", "W", "", "F1=none Up=jump A=none W=left", "W"}, // W was free
             {"back", "Nonsense", "Nonsense cannot be set here", "F1=none Up=jump A=none W=left",
              "Escape"},
             {nullptr, "", "", "F1=none", ""},
         },
         [this] { return keysStored(); });
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(keys.keyOf("left"), "A");
    EXPECT_EQ(keys.keyMap().lookup(SDLK_w), KeyCode::W);

    // A file that cannot be read is left as it is.
    std::ofstream(dir.file("keys.json")) << "[1, 2";
    EXPECT_EQ(keys.bind("jump", "K"), "keys.json cannot be read, so it is left as it is");
    std::ifstream in(dir.file("keys.json"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "[1, 2");
}

TEST_F(ControlBindingsTest, ButtonsReplaceTheControlsOldButtonAndAreKeptInTheSettings) {
    desktop::DesktopOptions options(folder());
    desktop::PadBindings pads(options, [this] { ++changes; });
    play(pads,
         {
             {"jump", "X", "", "a=none x=jump", "X"},
             {"jump", "Start", "Start is already pause; pick another button", "a=none x=jump", "X"},
             {"jump", "D-pad up", "D-pad up is needed on the menus; pick another button",
              "a=none x=jump", "X"},
             {"back", "y", "", "a=none x=jump b=none y=back", "Y"}, // SDL's names do too
         },
         [&options] { return padStored(options); });
    const auto buttons = pads.buttons();
    EXPECT_EQ(buttons[SDL_CONTROLLER_BUTTON_X], KeyCode::PadA);
    EXPECT_EQ(buttons[SDL_CONTROLLER_BUTTON_A], KeyCode::None);
    EXPECT_EQ(buttons[SDL_CONTROLLER_BUTTON_Y], KeyCode::PadB);
    EXPECT_EQ(buttons[SDL_CONTROLLER_BUTTON_DPAD_LEFT], KeyCode::PadLeft);

    // Kept for the next run, in the form of keys.json.
    desktop::DesktopOptions next(folder());
    EXPECT_EQ(padStored(next), "a=none x=jump b=none y=back");
    std::ifstream in(dir.file("settings.json"));
    EXPECT_NE(std::string((std::istreambuf_iterator<char>(in)), {})
                  .find(R"("controller":{"a":"none","x":"jump","b":"none","y":"back"})"),
              std::string::npos);

    EXPECT_EQ(pads.reset(), "");
    EXPECT_EQ(padStored(options), "");
    EXPECT_EQ(pads.keyOf("jump"), "A");
    EXPECT_EQ(changes, 3);
}

// A wait hands over the next key or button; the one that works back gives it up.
TEST_F(ControlBindingsTest, AWaitTakesOneKeyAndBackGivesItUp) {
    desktop::KeyBindings keys(folder(), [] {});
    desktop::DesktopOptions options(folder());
    desktop::PadBindings pads(options, [] {});
    std::vector<std::string> heard;
    const auto hear = [&heard](const std::string& key) { heard.push_back(key); };
    EXPECT_FALSE(keys.keyPressed(SDLK_k)); // no wait: the game hears it
    keys.listen(hear);
    EXPECT_TRUE(keys.keyPressed(SDLK_k));
    EXPECT_FALSE(keys.keyPressed(SDLK_l)); // one key per wait
    keys.listen(hear);
    EXPECT_TRUE(keys.keyPressed(SDLK_BACKSPACE));
    pads.listen(hear);
    EXPECT_TRUE(pads.buttonPressed(SDL_CONTROLLER_BUTTON_B));
    ASSERT_EQ(pads.bind("back", "Y"), "");
    pads.listen(hear); // B works nothing now, Y is back
    EXPECT_TRUE(pads.buttonPressed(SDL_CONTROLLER_BUTTON_B));
    pads.listen(hear);
    EXPECT_TRUE(pads.buttonPressed(SDL_CONTROLLER_BUTTON_Y));
    EXPECT_EQ(heard, (std::vector<std::string>{"K", "", "", "B", ""}));
}

// A bad keys.json or controller entry is told when it is read, not again for every key the
// panel weighs against it while the file stays as it is.
TEST_F(ControlBindingsTest, ABadFileIsToldOnceAndNotAtEveryKey) {
    std::ofstream(dir.file("keys.json")) << R"({"K": "jump",)";
    std::ofstream(dir.file("settings.json"))
        << R"({"width":960,"height":540,"controller":{"zz":"jump"}})";
    testsupport::LogCapture log;
    desktop::KeyBindings keys(folder(), [] {});
    desktop::DesktopOptions options(folder());
    desktop::PadBindings pads(options, [] {});
    ASSERT_EQ(log.lines.size(), 2U);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(keys.keyMap().lookup(SDLK_w), KeyCode::W);
        EXPECT_EQ(keys.bind("jump", "A"), "A is already left; pick another key");
        EXPECT_EQ(keys.bind("jump", "J"), "keys.json cannot be read, so it is left as it is");
        EXPECT_EQ(pads.bind("jump", "Start"), "Start is already pause; pick another button");
        keys.listen([](const std::string&) {});
        EXPECT_TRUE(keys.keyPressed(SDLK_ESCAPE));
        pads.listen([](const std::string&) {});
        EXPECT_TRUE(pads.buttonPressed(SDL_CONTROLLER_BUTTON_B));
    }
    EXPECT_EQ(log.lines.size(), 2U) << log.lines.back();
    std::ifstream in(dir.file("keys.json"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), R"({"K": "jump",)");
}

} // namespace
