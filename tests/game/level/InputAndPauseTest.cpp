/*
 * Drives a running level with scripted keys, touches and focus changes, and checks what its
 * controls, pause panel and player options make of them. A script's commands are queued as step()
 * reaches their frame, so a test loads a script, steps past the frame it cares about, then reads
 * the level, the hero and the recorded sounds. A new script replaces the old one, but a control
 * already pressed stays held. The options tests also swap the application's options host, which is
 * shared and has to be put back before the next start.
 */
#include "tests/game/fixtures/LevelFixture.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/app/GameApplication.h"
#include "game/app/OptionsHost.h"
#include "game/menus/OptionsScene.h"

#include <functional>

namespace {

// The 30 steps in SetUp set the script clock: the next frame to run is number 30. A command
// numbered 0 is by then already due and runs on the next step.
class InputAndPauseTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        startLevel(kFlatRows);
        step(30); // the hero has landed
    }
};

// Eleven steps run frames 30 to 40, so the jump press has been handled and its release at 41 has
// not. The tap must start the jump without clearing the left hold.
TEST_F(InputAndPauseTest, JumpTappedWhileLeftIsHeldJumpsAndKeepsRunning) {
    script("30 press left\n40 press jump\n41 release jump\n");
    step(11);
    EXPECT_TRUE(hero()->m_bIsJumping);
    EXPECT_TRUE(level()->m_bIsLeft);
    EXPECT_EQ(level()->m_fHeroSpeedX, -1.5f);
    EXPECT_EQ(hero()->getHeroState(), HeroDirection::JumpLeft);
    step();
    EXPECT_FALSE(level()->m_bIsJump);
    EXPECT_TRUE(level()->m_bIsLeft);
}

// The rows share one level, so each relies on the one before having zeroed the speeds. The buttons
// are cancelled here, not released, which has to clear the hold just the same.
TEST_F(InputAndPauseTest, KeysAndButtonsSetTheSameHoldFlags) {
    const struct {
        const char* down;
        const char* up;
        bool GameScene::*flag;
        HeroDirection released;
    } cases[] = {
        {"key 124 down", "key 124 up", &GameScene::m_bIsLeft, HeroDirection::StandLeft},
        {"key 127 down", "key 127 up", &GameScene::m_bIsRight, HeroDirection::StandRight},
        {"press left", "cancel left", &GameScene::m_bIsLeft, HeroDirection::StandLeft},
        {"press right", "cancel right", &GameScene::m_bIsRight, HeroDirection::StandRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.down);
        script(std::string("0 ") + c.down + "\n");
        step(10);
        EXPECT_TRUE(level()->*c.flag);
        EXPECT_NE(level()->m_fBoostSpeed, 0);
        script(std::string("0 ") + c.up + "\n");
        step();
        EXPECT_FALSE(level()->*c.flag);
        EXPECT_EQ(level()->m_fHeroSpeedX, 0);
        EXPECT_EQ(level()->m_fBoostSpeed, 0);
        EXPECT_EQ(hero()->getHeroState(), c.released);
    }
    // W is the jump key; other letters do nothing.
    script("0 key 125 down\n0 key 146 down\n");
    step();
    EXPECT_TRUE(hero()->m_bIsJumping);
    EXPECT_FALSE(level()->m_bIsLeft || level()->m_bIsRight);
}

// A press and its release in one frame, from a key, a controller button or the on-screen
// button, still works its control for one step; the release follows after that step.
TEST_F(InputAndPauseTest, APressShorterThanAFrameCountsForOneStep) {
    enum class Effect { RunLeft, RunRight, Jump, Pause };
    const struct {
        const char* down;
        const char* up;
        Effect effect;
    } cases[] = {
        {"key 124 down", "key 124 up", Effect::RunLeft}, // A
        {"key 15 down", "key 15 up", Effect::RunLeft},   // left arrow
        {"key 313 down", "key 313 up", Effect::RunLeft}, // d-pad left
        {"key 320 down", "key 320 up", Effect::RunLeft}, // stick left
        {"press left", "release left", Effect::RunLeft},
        {"key 127 down", "key 127 up", Effect::RunRight}, // D
        {"key 16 down", "key 16 up", Effect::RunRight},   // right arrow
        {"key 314 down", "key 314 up", Effect::RunRight}, // d-pad right
        {"key 321 down", "key 321 up", Effect::RunRight}, // stick right
        {"press right", "release right", Effect::RunRight},
        {"key 146 down", "key 146 up", Effect::Jump}, // W
        {"key 17 down", "key 17 up", Effect::Jump},   // up arrow
        {"key 39 down", "key 39 up", Effect::Jump},   // Space
        {"key 300 down", "key 300 up", Effect::Jump}, // controller A
        {"press jump", "release jump", Effect::Jump},
        {"key 306 down", "key 306 up", Effect::Pause}, // Start
        {"key 1 down", "key 1 up", Effect::Pause},     // the Pause key
        {"key 304 down", "key 304 up", Effect::Pause}, // controller Back
        {"key 6 down", "key 6 up", Effect::Pause},     // Escape
        {"key 7 down", "key 7 up", Effect::Pause},     // Backspace
        {"key 301 down", "key 301 up", Effect::Pause}, // controller B
        {"press pause", "release pause", Effect::Pause},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.down);
        // A fresh level restarts the frame count, so 30 is again the next frame to run, and no
        // panel is left from a pause row.
        startLevel(kFlatRows);
        step(30);
        const float x = hero()->position().x;
        const int jumps = played("sound/jump.mp3");
        script(std::string("30 ") + c.down + "\n30 " + c.up + "\n");
        step();
        switch (c.effect) {
        case Effect::RunLeft:
            EXPECT_LT(hero()->position().x, x);
            EXPECT_FALSE(level()->m_bIsLeft); // let go of after the step
            EXPECT_EQ(hero()->getHeroState(), HeroDirection::StandLeft);
            break;
        case Effect::RunRight:
            EXPECT_GT(hero()->position().x, x);
            EXPECT_FALSE(level()->m_bIsRight);
            EXPECT_EQ(hero()->getHeroState(), HeroDirection::StandRight);
            break;
        case Effect::Jump:
            EXPECT_TRUE(hero()->m_bIsJumping);
            EXPECT_EQ(played("sound/jump.mp3"), jumps + 1);
            EXPECT_FALSE(level()->m_bIsJump);
            break;
        case Effect::Pause:
            EXPECT_EQ(panelCount(), 1);
            break;
        }
        // Five more steps must not move the hero sideways at all: a run has ended with its
        // release, a jump goes straight up and a paused level stands still.
        const float after = hero()->position().x;
        step(5);
        EXPECT_EQ(hero()->position().x, after) << "let go of, the hero runs no further";
    }
}

// A control held by two sources stays down until both let go of it.
TEST_F(InputAndPauseTest, AControlHeldByTwoSourcesGoesUpWithTheLast) {
    // Three holds overlap: D from 30, the on-screen button from 31 and the right arrow from 32.
    // Twelve steps reach frame 41, when the first two are up and the arrow key alone keeps the
    // flag set.
    script("30 key 127 down\n31 press right\n32 key 16 down\n40 key 127 up\n41 release right\n");
    step(12);
    EXPECT_TRUE(level()->m_bIsRight);
    script("42 key 16 up\n");
    step();
    EXPECT_FALSE(level()->m_bIsRight);
}

// Right wins while both sides are held, even though left was pressed later. Ten steps end at frame
// 39, just before left is released.
TEST_F(InputAndPauseTest, ReleasingOneSideWhileTheOtherIsHeldStandsThenRunsTheHeldWay) {
    script("30 press right\n31 press left\n40 release left\n");
    step(10);
    EXPECT_EQ(hero()->getHeroState(), HeroDirection::RunRight);
    step();
    // The release came before this step: it stood left and zeroed the speeds, then the held
    // right control started the run again.
    EXPECT_EQ(hero()->getHeroState(), HeroDirection::RunRight);
    // A boost of just 0.05, one step's worth, shows that the release dropped what the run had
    // built up.
    EXPECT_EQ(level()->m_fBoostSpeed, 0.05f);
    EXPECT_EQ(level()->m_fHeroSpeedX, 1.5f);
}

// The pause button acts when it is let go: 31 steps run frames 30 to 60 with the press alone and
// no panel, and frame 61 brings the release and the panel.
TEST_F(InputAndPauseTest, PauseFreezesTheLevelAndResumeContinuesIt) {
    script("30 press right\n60 press pause\n61 release pause\n");
    step(31);
    ASSERT_EQ(panel(), nullptr);
    step();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->m_pCurrentPanel->name(), "Panel_Pause");
    EXPECT_TRUE(DataUtil::bIsShowDialog);
    EXPECT_EQ(played("sound/button.mp3"), 1);
    EXPECT_EQ(store().getIntegerForKey("game_count"), 1);
    const engine::Vec2 frozen = hero()->position();
    const float boost = level()->m_fBoostSpeed;
    step(30);
    EXPECT_EQ(hero()->position(), frozen);
    EXPECT_EQ(level()->m_fBoostSpeed, boost);

    script("0 tap Button_Resume\n");
    step();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(DataUtil::bIsShowDialog);
    // The click has to be the last call recorded, so the music is resumed before it.
    EXPECT_EQ(audio_->calls().back().kind, engine::AudioCall::Kind::PlayEffect);
    EXPECT_EQ(played("sound/button.mp3"), 2);
    EXPECT_TRUE(std::any_of(audio_->calls().begin(), audio_->calls().end(), [](const auto& c) {
        return c.kind == engine::AudioCall::Kind::ResumeMusic;
    }));
    // Right is still held: the run goes on from the boost it had.
    EXPECT_NEAR(hero()->position().x - frozen.x, 1.5f + boost + 0.05f, 1e-3);
}

// The restart comes with right held and the old hero in mid-jump. Whatever the old level still
// does in its last frame must not push the new hero or give it vertical speed.
TEST_F(InputAndPauseTest, RestartFromThePauseLeavesTheNewHeroWhereItsMarkerPutIt) {
    script("30 press right\n40 press jump\n45 tap Button_Pause\n50 tap Button_Restart\n");
    step(21);
    // The tap builds the new level at once; the old one runs to the end of that frame.
    GameScene* fresh = level();
    ASSERT_NE(fresh, nullptr);
    // The marker's column 5 gives 5 * 64 = 320, and two cells to its right is 448. The height is
    // 50 above the marker cell's lower edge at 128, so 178.
    EXPECT_EQ(hero()->position(), engine::Vec2(5 * 64 + 128, 178));
    EXPECT_EQ(fresh->m_fHeroSpeedY, 0);
    EXPECT_FALSE(DataUtil::bIsShowDialog);
    EXPECT_EQ(panel(), nullptr);
}

// killEnemy() starts the bounce directly, with no enemy needed, and the pause comes in the next
// step. The end of the bounce must not set the level going again behind the panel.
TEST_F(InputAndPauseTest, APausePressedDuringTheStompBounceHoldsAfterTheBounce) {
    script("30 press right\n");
    step(10);
    const engine::Vec2 before = hero()->position();
    hero()->killEnemy(); // as the enemy contest does after a stomp
    script("0 tap Button_Pause\n");
    step();
    ASSERT_NE(panel(), nullptr);
    // The bounce ends 30 frames in; right is still held behind the panel.
    step(90);
    EXPECT_TRUE(level()->isPausedByPanel());
    EXPECT_EQ(hero()->position(), before);
    EXPECT_EQ(panelCount(), 1);

    script("0 tap Button_Resume\n");
    step(2);
    EXPECT_FALSE(level()->isPausedByPanel());
    EXPECT_GT(hero()->position().x, before.x);
}

// Key 6 works as a toggle: one press opens the panel and the next closes it, each with one click,
// and the hero already moves in the step that closes it.
TEST_F(InputAndPauseTest, TheBackKeyPausesAndResumes) {
    script("30 press right\n40 key 6 down\n41 key 6 up\n");
    step(12);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->m_pCurrentPanel->name(), "Panel_Pause");
    EXPECT_TRUE(DataUtil::bIsShowDialog);
    EXPECT_EQ(played("sound/button.mp3"), 1);
    const engine::Vec2 frozen = hero()->position();
    step(10);
    EXPECT_EQ(hero()->position(), frozen);

    script("0 key 6 down\n0 key 6 up\n");
    step();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(DataUtil::bIsShowDialog);
    EXPECT_FALSE(level()->isPausedByPanel());
    EXPECT_EQ(played("sound/button.mp3"), 2);
    EXPECT_GT(hero()->position().x, frozen.x);
}

// The options a desktop keeps, and a phone's lack of them, as the level sees them.
class PlayerOptionsInLevelTest : public LevelFixture {
protected:
    enum class Host { Phone, Desktop };
    // Stores the changed options, clears the keys-in-use flag an earlier case may have left, and
    // starts a level. A phone is a run with no options host during the start and its 30 steps. The
    // host is then put back, because the next call reads the options from it; a test that wants a
    // phone afterwards has to take it away again.
    void startWith(Host host, const std::function<void(PlayerOptions&)>& change) {
        OptionsHost* options = GameApplication::optionsHost();
        ASSERT_NE(options, nullptr);
        PlayerOptions chosen = options->options();
        change(chosen);
        ASSERT_TRUE(options->setOptions(chosen));
        engine::Director::instance().eventDispatcher()->setKeysInUse(false);
        if (host == Host::Phone) {
            GameApplication::setOptionsHost(nullptr);
        }
        startLevel(kFlatRows);
        step(30);
        GameApplication::setOptionsHost(options);
    }
    // Gives -1 when no jump button is found, so a missing one isn't taken for one faded to 0.
    static int jumpButtonOpacity() {
        const engine::Node* jump = desktop::InputScript::topmostShown("Button_Jump");
        return jump ? jump->opacity() : -1;
    }
};

// In these rows a key fades the controls to 0 only when there is an options host and its option
// doesn't force them on; without a host they stay at 220.
TEST_F(PlayerOptionsInLevelTest, TheOnScreenControlsFollowTheKeyboardAndTheMouse) {
    const struct {
        const char* name;
        Host host;
        bool forcedOn;
        int afterKey;
    } cases[] = {
        {"desktop", Host::Desktop, false, 0},
        {"desktop, always shown", Host::Desktop, true, 220},
        {"phone", Host::Phone, false, 220},
    };
    OptionsHost* desktop = GameApplication::optionsHost();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(c.host, [&](PlayerOptions& o) { o.showTouchControls = c.forcedOn; });
        if (c.host == Host::Phone) {
            GameApplication::setOptionsHost(nullptr);
        }
        EXPECT_EQ(jumpButtonOpacity(), 220); // a fresh run shows them, as on a phone
        script("0 key 127 down\n1 key 127 up\n");
        step(2);
        EXPECT_EQ(jumpButtonOpacity(), c.afterKey);
        // The first touch shows them, and a touch on a control acts at once.
        script("0 press jump\n");
        step();
        EXPECT_EQ(jumpButtonOpacity(), 220);
        EXPECT_TRUE(hero()->m_bIsJumping);
        script("0 release jump\n");
        step();
        GameApplication::setOptionsHost(desktop);
    }
    // The next level opens as the player left the last one: played with keys, no controls.
    startWith(Host::Desktop, [](PlayerOptions&) {});
    script("0 key 125 down\n1 key 125 up\n");
    step(2);
    // Called directly because startWith() would clear the keys-in-use flag, and this check needs
    // it kept.
    startLevel(kFlatRows);
    step();
    EXPECT_EQ(jumpButtonOpacity(), 0);
}

// The panel's buttons change the options at once: applied, stored, and shown.
TEST_F(PlayerOptionsInLevelTest, ThePanelAppliesAndStoresEachChange) {
    startWith(Host::Desktop, [](PlayerOptions&) {});
    ASSERT_TRUE(OptionsScene::openOver(level()));
    // Presses the widget itself, with no script or step. A failed ASSERT leaves only the lambda,
    // so the test goes on to its next press.
    const auto press = [](const char* name) {
        auto* button = dynamic_cast<engine::ui::Widget*>(
            const_cast<engine::Node*>(desktop::InputScript::topmostShown(name)));
        ASSERT_NE(button, nullptr) << name;
        button->press();
    };
    press("Button_MusicDown");
    press("Button_MusicDown");
    press("Button_EffectsUp"); // already at the top
    press("Button_PauseOnFocusLoss");
    const PlayerOptions options = GameApplication::optionsHost()->options();
    EXPECT_EQ(options.musicVolume, 80);
    EXPECT_EQ(options.effectsVolume, 100);
    EXPECT_FALSE(options.pauseOnFocusLoss);
    // The backend gets a tenth of the chosen share: 0.8 * 0.1 = 0.08. The panel's text shows the
    // option itself.
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.08f);
    const auto* value = dynamic_cast<const engine::ui::Text*>(
        desktop::InputScript::topmostShown("Text_MusicValue"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getString(), "80%");
    EXPECT_TRUE(OptionsScene::closeOver(level()));
    EXPECT_FALSE(OptionsScene::closeOver(level()));
}

// The pause needs both an options host and its option set. The phone row stores the option as on
// but runs without a host, so leaving doesn't pause it.
TEST_F(PlayerOptionsInLevelTest, LeavingTheWindowPausesTheLevelWhenTheOptionIsOn) {
    const struct {
        const char* name;
        Host host;
        bool option;
        bool paused;
    } cases[] = {
        {"desktop", Host::Desktop, true, true},
        {"desktop, option off", Host::Desktop, false, false},
        {"phone", Host::Phone, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(c.host, [&](PlayerOptions& o) { o.pauseOnFocusLoss = c.option; });
        OptionsHost* desktop = GameApplication::optionsHost();
        if (c.host == Host::Phone) {
            GameApplication::setOptionsHost(nullptr);
        }
        script("0 background\n1 foreground\n");
        step(3);
        GameApplication::setOptionsHost(desktop);
        EXPECT_EQ(level()->isPausedByPanel(), c.paused);
        EXPECT_EQ(panelCount(), c.paused ? 1 : 0);
        EXPECT_EQ(played("sound/button.mp3"), 0); // no click for a pause nobody clicked
    }
}

} // namespace
