// SDL events in, engine keys and touches out.
#include "engine/backend/SdlInput.h"
#include "BackendTestSupport.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using backendtest::LogCapture;
using engine::KeyCode;
using engine::TouchKind;

namespace {

// Everything the input layer sends, as text: "down 124", "up 124", "began 0 10,20".
class RecordingSink : public engine::InputSink {
public:
    void key(KeyCode code, bool pressed) override {
        // The number is recorded rather than a name, so the expectations also pin the numeric
        // values of KeyCode.
        events.push_back(std::string(pressed ? "down " : "up ") + std::to_string(int(code)));
    }
    void touch(TouchKind kind, int id, engine::Vec2 at) override {
        // Indexed by the enum's value, so the order must follow TouchKind's; a kind added there
        // needs a name here.
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        // The casts drop any fraction, so expected positions are whole pixels.
        events.push_back(std::string(names[int(kind)]) + " " + std::to_string(id) + " " +
                         std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
    }
    void pointerMoved() override { events.push_back("pointer"); }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        // The swap empties the record, so each check sees only what was sent since the last
        // take().
        out.swap(events);
        return out;
    }
    std::vector<std::string> events;
};

SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false) {
    // Zeroed first, here and in the makers below, so any field a maker does not set reads as 0 and
    // not as leftover memory.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    // 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks the mouse events SDL makes up from
    // touches.
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A move by (xrel, yrel) to (x, y); SDL gives a pointer entering the window no move.
SDL_Event mouseMotion(int x, int y, int xrel = 1, int yrel = 1) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return e;
}

SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    // SDL gives finger positions as fractions of the window, from 0 to 1, unlike the mouse's
    // window units.
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event padButton(SDL_JoystickID pad, Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = button;
    return e;
}

SDL_Event padStick(SDL_JoystickID pad, Sint16 value, Uint8 axis = SDL_CONTROLLER_AXIS_LEFTX) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = axis;
    // Signed 16-bit, from -32768 to 32767, with 0 at rest.
    e.caxis.value = value;
    return e;
}

SDL_Event padRemoved(SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    // On removal this is the pad's instance id, the same id its button and axis events carry, so
    // it can be matched with what the pad holds.
    e.cdevice.which = pad;
    return e;
}

// GoogleTest builds a new fixture for each test, so no key, touch or pad state carries over from
// one to the next.
class SdlInputTest : public ::testing::Test {
protected:
    // Declared before input, which is constructed with it: members are built in this order and
    // destroyed in reverse.
    RecordingSink sink;
    engine::SdlInput input{sink, engine::KeyMap::defaults()};

    void send(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) {
            input.handle(e);
        }
    }
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a caller names in "keys.json", as the game does for its controls.
const engine::KeyMap::Names kNames = {
    {"left", KeyCode::A}, {"right", KeyCode::D}, {"jump", KeyCode::W}};

// Letters run in sequence, from A = 124 to Z = 124 + 25 = 149. Two keys may share a code, as
// Escape and the Android back key do with 6, and a key with no entry gives 0.
TEST(KeyMapTest, DefaultKeysSendTheirOwnCodes) {
    const engine::KeyMap keys = engine::KeyMap::defaults();
    const std::pair<SDL_Keycode, int> cases[] = {
        {SDLK_a, 124},     {SDLK_z, 149},       {SDLK_LEFT, 15},       {SDLK_DOWN, 18},
        {SDLK_SPACE, 39},  {SDLK_ESCAPE, 6},    {SDLK_AC_BACK, 6},     {SDLK_BACKSPACE, 7},
        {SDLK_RETURN, 10}, {SDLK_KP_ENTER, 55}, {SDLK_KP_0, 40},       {SDLK_KP_9, 49},
        {SDLK_0, 114},     {SDLK_F12, 38},      {SDLK_BACKQUOTE, 110}, {SDLK_F13, 0},
    };
    for (const auto& [key, code] : cases) {
        EXPECT_EQ(int(keys.lookup(key)), code) << SDL_GetKeyName(key);
    }
}

TEST(KeyMapTest, SettingsChangeSingleKeysAndReportBadEntries) {
    engine::KeyMap keys = engine::KeyMap::defaults();
    LogCapture log;
    // A value may be a name from kNames, "none" or a code number: 146 is W, 22 places after A.
    // Three entries are bad, each in its own way: an unknown key, an unknown action and a number
    // that is no key code. Each costs one log line and does not stop the others from applying.
    keys.applyOverrides(R"({"J": "left", "Space": "none", "K": 146, "Left": "right",
                            "Nonsense": "left", "L": "fly", "M": 999})",
                        "keys.json", kNames);
    EXPECT_EQ(keys.lookup(SDLK_j), KeyCode::A);
    EXPECT_EQ(keys.lookup(SDLK_SPACE), KeyCode::None);
    EXPECT_EQ(keys.lookup(SDLK_k), KeyCode::W);
    EXPECT_EQ(keys.lookup(SDLK_LEFT), KeyCode::D);
    EXPECT_EQ(keys.lookup(SDLK_l), KeyCode::L); // a bad entry leaves the key as it was
    EXPECT_EQ(keys.lookup(SDLK_m), KeyCode::M);
    EXPECT_EQ(keys.lookup(SDLK_a), KeyCode::A); // untouched defaults stay
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_THAT(log.lines[0], ::testing::HasSubstr("Nonsense"));
}

TEST(KeyMapTest, UnusableFilesKeepTheDefaults) {
    backendtest::TempDir dir;
    // Broken syntax, valid JSON that is not an object, and a null byte inside the text. The last
    // needs its length given, since a string built from the bare literal would end at the null.
    const std::string cases[] = {"{not json", "[1, 2]", std::string("{\"J\":\0\"left\"}", 14)};
    for (const std::string& text : cases) {
        engine::KeyMap keys = engine::KeyMap::defaults();
        LogCapture log;
        keys.applyOverrides(text, "keys.json", kNames);
        EXPECT_EQ(keys.lookup(SDLK_j), KeyCode::J);
        EXPECT_EQ(keys.lookup(SDLK_a), KeyCode::A);
        // One line for the whole file, unlike the line per bad entry above.
        EXPECT_EQ(log.lines.size(), 1u) << text;
    }
    engine::KeyMap keys = engine::KeyMap::defaults();
    LogCapture log;
    keys.loadOverrides(dir.file("absent.json"), kNames); // no file: nothing to say
    EXPECT_THAT(log.lines, IsEmpty());
}

// The code is held while either key is. J's press adds no second "down", A's release sends nothing
// because J still holds 124, and only J's release sends "up".
TEST_F(SdlInputTest, KeysSharingACodeGoUpWithTheLastOne) {
    engine::KeyMap keys = engine::KeyMap::defaults();
    keys.bind(SDLK_j, KeyCode::A);
    engine::SdlInput shared{sink, keys};
    for (const SDL_Event& e :
         {keyEvent(SDLK_a, true), keyEvent(SDLK_j, true), keyEvent(SDLK_a, false)}) {
        shared.handle(e);
    }
    EXPECT_THAT(sink.take(), ElementsAre("down 124"));
    shared.handle(keyEvent(SDLK_j, false));
    EXPECT_THAT(sink.take(), ElementsAre("up 124"));
}

TEST_F(SdlInputTest, RepeatsAndUnmappedKeysAreDropped) {
    // The lone release of D is dropped too: a key never seen going down has nothing to let go of.
    send({keyEvent(SDLK_w, true), keyEvent(SDLK_w, true, true), keyEvent(SDLK_F13, true),
          keyEvent(SDLK_F13, false), keyEvent(SDLK_d, false), keyEvent(SDLK_w, false)});
    EXPECT_THAT(sink.take(), ElementsAre("down 146", "up 146"));
}

TEST_F(SdlInputTest, LeftMouseButtonIsTouchZeroInOutputPixels) {
    // The window's size in its own units, then the output's in pixels. The ratio 960 / 480 = 2
    // turns a press at (10, 20) into (20, 40).
    input.setWindowSize(480, 270, 960, 540); // a high-density screen: 2 pixels per unit
    send({mouseMotion(5, 5), mouseButton(true, 10, 20), mouseMotion(30, 40),
          mouseButton(true, 1, 1, SDL_BUTTON_RIGHT), mouseButton(false, 30, 41),
          mouseMotion(50, 50), mouseMotion(50, 50, 0, 0)});
    // Moves with no button down touch nothing, but say that the mouse is in use; a pointer
    // entering the window without moving does not.
    EXPECT_THAT(sink.take(), ElementsAre("pointer", "began 0 20,40", "moved 0 60,80",
                                         "ended 0 60,82", "pointer"));
}

TEST_F(SdlInputTest, MouseCopiesOfTouchesAreIgnored) {
    send({mouseButton(true, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    EXPECT_THAT(sink.take(), IsEmpty());
}

TEST_F(SdlInputTest, FingersAreFurtherTouchesWithReusedIds) {
    input.setWindowSize(960, 540, 960, 540);
    // Id 0 is the mouse's, so fingers start at 1. Finger 77 takes 1 and 88 takes 2; once 77 lifts,
    // 99 gets 1 again while 2 is still down. Finger 5 never went down, so its release sends
    // nothing. Positions scale by the output: 0.1 x 960 = 96 and 0.5 x 540 = 270.
    send({fingerEvent(SDL_FINGERDOWN, 77, 0.1f, 0.5f), fingerEvent(SDL_FINGERDOWN, 88, 0.9f, 0.5f),
          fingerEvent(SDL_FINGERMOTION, 77, 0.2f, 0.5f), fingerEvent(SDL_FINGERUP, 77, 0.2f, 0.5f),
          fingerEvent(SDL_FINGERDOWN, 99, 0.5f, 0.25f), fingerEvent(SDL_FINGERUP, 5, 0, 0)});
    EXPECT_THAT(sink.take(), ElementsAre("began 1 96,270", "began 2 864,270", "moved 1 192,270",
                                         "ended 1 192,270", "began 1 480,135"));
}

TEST_F(SdlInputTest, StickAxesAreFourButtonsWithADeadZone) {
    // These run in order on one pad, each from the state the last one left. -8000 is still at rest
    // and -8001 is a press to the left; -30000 is the same press, so nothing is sent. Jumping
    // straight across to 8001 releases left before it presses right.
    const std::pair<Sint16, std::vector<std::string>> x[] = {
        {-8000, {}},     {-8001, {"down 320"}}, {-30000, {}}, {8001, {"up 320", "down 321"}},
        {0, {"up 321"}}, {32767, {"down 321"}}};
    for (const auto& [value, expected] : x) {
        send({padStick(1, value)});
        EXPECT_EQ(sink.take(), expected) << value;
    }
    // The y axis grows downwards and is held apart from x.
    send({padStick(1, 20000, SDL_CONTROLLER_AXIS_LEFTY),
          padStick(1, -20000, SDL_CONTROLLER_AXIS_LEFTY),
          padStick(1, 9000, SDL_CONTROLLER_AXIS_RIGHTX)});
    EXPECT_THAT(sink.take(), ElementsAre("down 323", "up 323", "down 322"));
}

TEST_F(SdlInputTest, PadButtonsSendTheirOwnCodesOnce) {
    // The second press of A without a release is swallowed. Start and the d-pad are still down at
    // the end, so neither has an "up" in the list.
    send({padButton(2, SDL_CONTROLLER_BUTTON_A, true), padButton(2, SDL_CONTROLLER_BUTTON_A, true),
          padButton(2, SDL_CONTROLLER_BUTTON_A, false), padButton(2, SDL_CONTROLLER_BUTTON_B, true),
          padButton(2, SDL_CONTROLLER_BUTTON_START, true),
          padButton(2, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true),
          padButton(2, SDL_CONTROLLER_BUTTON_B, false)});
    EXPECT_THAT(sink.take(),
                ElementsAre("down 300", "up 300", "down 301", "down 306", "down 313", "up 301"));
}

// The player's buttons: X sends A's code, A nothing; a button held across the change lets go
// of the code it went down with.
TEST_F(SdlInputTest, RemappedButtonsSendTheirNewCodesAndReleaseTheOldOnes) {
    send({padButton(1, SDL_CONTROLLER_BUTTON_A, true)});
    engine::ControllerInput::Buttons buttons = engine::ControllerInput::defaultButtons();
    buttons[SDL_CONTROLLER_BUTTON_X] = KeyCode::PadA;
    buttons[SDL_CONTROLLER_BUTTON_A] = KeyCode::None;
    // The change itself sends nothing. A's release still sends 300 although A now maps to None, so
    // the release goes by the code recorded at the press and not by the current table; otherwise
    // 300 would stay held for good.
    input.setButtons(buttons);
    send({padButton(1, SDL_CONTROLLER_BUTTON_A, false), padButton(1, SDL_CONTROLLER_BUTTON_A, true),
          padButton(1, SDL_CONTROLLER_BUTTON_X, true),
          padButton(1, SDL_CONTROLLER_BUTTON_X, false)});
    EXPECT_THAT(sink.take(), ElementsAre("down 300", "up 300", "down 300", "up 300"));
}

TEST_F(SdlInputTest, AnUnpluggedPadLetsGoOfWhatItHeld) {
    // SDL's removal event names only the pad, so what to release comes from the state kept for it:
    // the button's code, then the stick's.
    send({padButton(3, SDL_CONTROLLER_BUTTON_A, true), padStick(3, -20000), padRemoved(3)});
    EXPECT_THAT(sink.take(), ElementsAre("down 300", "down 320", "up 300", "up 320"));
}

TEST_F(SdlInputTest, ReleaseAllLetsGoAndCancelsAndInputWorksAfterwards) {
    input.setWindowSize(960, 540, 960, 540);
    send({keyEvent(SDLK_d, true), padButton(1, SDL_CONTROLLER_BUTTON_A, true),
          mouseButton(true, 10, 10), fingerEvent(SDL_FINGERDOWN, 7, 0.5f, 0.5f)});
    // Throws away the presses, so the next check holds only what releaseAll() sends.
    sink.take();
    input.releaseAll();
    // Touches end as "cancelled" and not "ended", at the last place each was seen; the finger's is
    // 0.5 x 960, 0.5 x 540. The order, pad, keyboard, mouse and then finger, is part of what is
    // checked.
    EXPECT_THAT(sink.take(),
                ElementsAre("up 300", "up 127", "cancelled 0 10,10", "cancelled 1 480,270"));
    // Nothing is held any more: the late key-up is dropped, a new press goes through.
    send({keyEvent(SDLK_d, false), padButton(1, SDL_CONTROLLER_BUTTON_A, false),
          padButton(1, SDL_CONTROLLER_BUTTON_A, true), mouseButton(false, 10, 10)});
    EXPECT_THAT(sink.take(), ElementsAre("down 300"));
}

} // namespace
