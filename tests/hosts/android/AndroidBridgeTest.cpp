/*
 * Drives the Android bridge through its lifecycle without a device: surface sizes, touches, the
 * back key, pause and resume, frame pacing, delayed sound and the end of the game. The fixture
 * owns the bridge, a fake renderer and a clock moved by hand, so no test sleeps. Calls go into the
 * bridge, a step carries them to the Director, and listeners and hooks record what comes out. A
 * launch has to come first, as the bridge drops input and skips the hooks before it. The
 * application object and the Director outlive each test, so what they hold is cleared between
 * tests.
 */
#include "hosts/android/AndroidBridge.h"
#include "engine/base/Create.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/core/View.h"
#include "engine/platform/DeferredAudioBackend.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/FakeRenderer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using android_host::AndroidBridge;
using android_host::FrameResult;
using engine::Director;
using engine::TouchKind;
using engine::Vec2;

namespace {

// Nanoseconds, in 64 bits because the clock's start at 5 seconds, 5000000000, is already too large
// for 32. Dividing by a refresh rate truncates: a 60 Hz period is 16666666.
constexpr std::int64_t kSecond = 1000000000;

// Records the hooks in order; its launch runs an empty scene and asks for its music and a
// sound, as the game's runs its menu.
class RecordingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        hooks.push_back("launch");
        // The view is used here without a check, so it has to exist before the launch hook runs.
        Director::instance().view()->setDesignResolutionSize(960, 540,
                                                             engine::ResolutionPolicy::NoBorder);
        Director::instance().runWithScene(engine::Scene::create());
        // The effect depends on the music being set too; an effect alone is not asked for.
        if (!music.empty()) {
            engine::AudioEngine::instance().playBackgroundMusic(music, true);
            engine::AudioEngine::instance().playEffect(effect);
        }
        return true;
    }
    void applicationDidEnterBackground() override {
        hooks.push_back("background");
        // Stopping the animation in the hook is what the pause test later sees through
        // isAnimating().
        Director::instance().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        hooks.push_back("foreground");
        Director::instance().startAnimation();
    }
    std::vector<std::string> hooks;
    std::string music; // sound files the launch asks for ("": none)
    std::string effect;
};

// One instance for the whole process, never deleted. Whatever a test stores in it is still there
// for the next one; SetUp clears only the hooks, so a test that sets music or effect has to clear
// them itself.
RecordingApp& app() {
    static RecordingApp* application = new RecordingApp();
    return *application;
}

// Counts the resizes its scene hears.
class ResizeProbe : public engine::Node {
public:
    void viewResized() override {
        ++resizes;
        Node::viewResized();
    }
    int resizes = 0;
};

// A copy of the values taken inside the callback, so nothing depends on the Touch object
// afterwards. The position is in design coordinates with y up, not in surface pixels.
struct SeenTouch {
    TouchKind kind;
    int id;
    Vec2 at;
};

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override { app().hooks.clear(); }
    void TearDown() override { Director::instance().reset(); }

    // Launches on a surface of that size and listens to every touch and key from then on.
    void launch(int width, int height) {
        // The first size is what launches the game, so it comes before anything that needs the
        // Director's view or running scene.
        bridge_.surfaceChanged(width, height);
        Director::instance().setRenderer(&renderer_);
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            seen_.push_back({TouchKind::Began, t->id(), t->location()});
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            seen_.push_back({TouchKind::Moved, t->id(), t->location()});
        };
        touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            seen_.push_back({TouchKind::Ended, t->id(), t->location()});
        };
        touches->onTouchCancelled = [this](engine::Touch* t, engine::Event*) {
            seen_.push_back({TouchKind::Cancelled, t->id(), t->location()});
        };
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::KeyCode code, engine::Event*) {
            keys_.push_back("down " + std::to_string(static_cast<int>(code)));
        };
        keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) {
            keys_.push_back("up " + std::to_string(static_cast<int>(code)));
        };
        engine::EventDispatcher& events = *Director::instance().eventDispatcher();
        events.addEventListenerWithFixedPriority(touches, 1);
        events.addEventListenerWithFixedPriority(keys, 1);
    }

    // What the GL thread does for one display refresh: a step, waiting when the bridge asks,
    // and the render it asks for.
    FrameResult drawOnce() {
        // A wait moves the clock on by exactly the time asked for and then steps again, so the
        // result returned is that of the last step, the one that no longer waits.
        FrameResult result = bridge_.step(now_);
        while (result.waitNanos > 0) {
            now_ += result.waitNanos;
            result = bridge_.step(now_);
        }
        if (result.draw) {
            bridge_.drawFrame();
        }
        return result;
    }

    // Frames shown by a display refreshing every `period` ns, for `duration` ns.
    void display(std::int64_t period, std::int64_t duration) {
        // Refreshes fall on whole periods counted from this start. If a wait carries the clock to
        // 20 ms with a period of 10 ms, 20 / 10 + 1 = 3 gives the next refresh at 30 ms. Adding
        // one even on an exact multiple guarantees that the loop moves forward.
        const std::int64_t start = now_;
        while (now_ - start < duration) {
            drawOnce();
            // The next refresh after the frame was drawn.
            now_ = start + ((now_ - start) / period + 1) * period;
        }
    }

    testsupport::FakeRenderer renderer_;
    AndroidBridge bridge_{nullptr};
    std::int64_t now_ = 5 * kSecond;
    std::vector<SeenTouch> seen_;
    std::vector<std::string> keys_;
};

TEST_F(BridgeTest, FirstSurfaceLaunchesOnceAndLaterSizesRefitTheScreens) {
    EXPECT_FALSE(bridge_.isLaunched());
    bridge_.touch(TouchKind::Began, 0, 10, 10); // nothing runs yet: dropped
    bridge_.step(now_);
    EXPECT_TRUE(app().hooks.empty());
    EXPECT_EQ(Director::instance().view(), nullptr);

    launch(1920, 1080);
    // Added after the launch, so it can hear only the second size: exactly one resize.
    auto* probe = engine::create<ResizeProbe>();
    Director::instance().runningScene()->addChild(probe);
    bridge_.surfaceChanged(1280, 720);
    EXPECT_EQ(app().hooks, std::vector<std::string>{"launch"});
    ASSERT_NE(Director::instance().view(), nullptr);
    EXPECT_EQ(Director::instance().view()->frameSize(), engine::Size(1280, 720));
    EXPECT_EQ(probe->resizes, 1);
    drawOnce();
    // A frame has run by now, so the early touch was really dropped and not kept until the launch.
    EXPECT_TRUE(seen_.empty());
}

TEST_F(BridgeTest, TouchesReachTheDispatcherInDesignCoordinates) {
    struct Case {
        int width, height;
        Vec2 pixel;  // surface pixel, y down
        Vec2 design; // no-border mapping of 960 x 540
    };
    // No-border scales by the larger ratio and crops the other axis evenly. For 1024 x 768 that is
    // max(1.067, 1.422), so 720 of the 960 units are visible and the left edge is at 120. For 2560
    // x 1080 it is max(2.667, 2), so 405 of the 540 units are visible, from 67.5 at the bottom to
    // 472.5 at the top.
    const Case cases[] = {
        {1920, 1080, {960, 540}, {480, 270}}, {1920, 1080, {0, 1080}, {0, 0}},
        {1024, 768, {0, 768}, {120, 0}},      {1024, 768, {512, 384}, {480, 270}},
        {2560, 1080, {0, 0}, {0, 472.5f}},    {2560, 1080, {1280, 1080}, {480, 67.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        launch(c.width, c.height);
        bridge_.touch(TouchKind::Began, 3, c.pixel.x, c.pixel.y);
        bridge_.touch(TouchKind::Ended, 3, c.pixel.x, c.pixel.y);
        drawOnce();
        ASSERT_EQ(seen_.size(), 2u);
        EXPECT_NEAR(seen_[0].at.x, c.design.x, 0.01f);
        EXPECT_NEAR(seen_[0].at.y, c.design.y, 0.01f);
        seen_.clear();
        // A bridge launches only once, so each case needs a new one as well as a reset Director;
        // otherwise the next size would merely refit the running game.
        Director::instance().reset();
        bridge_ = AndroidBridge(nullptr);
    }
}

TEST_F(BridgeTest, PointersKeepTheirIdsWhileSeveralAreDown) {
    launch(960, 540);
    bridge_.touch(TouchKind::Began, 0, 100, 440); // left button, held
    bridge_.touch(TouchKind::Began, 1, 800, 440); // jump, while left is held
    bridge_.touch(TouchKind::Moved, 1, 810, 430);
    bridge_.touch(TouchKind::Moved, 7, 500, 500); // never went down: dropped
    bridge_.touch(TouchKind::Ended, 1, 810, 430);
    bridge_.touch(TouchKind::Cancelled, 0, 100, 440);
    bridge_.touch(TouchKind::Ended, 0, 100, 440); // already cancelled: dropped
    drawOnce();
    // Seven calls less the two dropped ones. Stopping on a wrong count also keeps the loop below
    // inside the expected array.
    ASSERT_EQ(seen_.size(), 5u);
    const std::pair<TouchKind, int> expected[] = {{TouchKind::Began, 0},
                                                  {TouchKind::Began, 1},
                                                  {TouchKind::Moved, 1},
                                                  {TouchKind::Ended, 1},
                                                  {TouchKind::Cancelled, 0}};
    for (std::size_t i = 0; i < seen_.size(); ++i) {
        EXPECT_EQ(seen_[i].kind, expected[i].first) << i;
        EXPECT_EQ(seen_[i].id, expected[i].second) << i;
    }
    // The surface matches the design size, so the scale is 1 and only y flips: 540 - 430 = 110.
    EXPECT_EQ(seen_[2].at, Vec2(810, 110));
}

TEST_F(BridgeTest, OnceTheGameHasEndedPauseAndResumeDoNothing) {
    launch(960, 540);
    // The exit dialog's yes: the engine stops, and the host bridge tells the bridge.
    Director::instance().end();
    bridge_.gameEnded();
    EXPECT_FALSE(drawOnce().running);
    bridge_.pause(); // the closing activity's onPause
    // A resume that still reached the foreground hook would start the animation of an ended game
    // again.
    bridge_.resume();
    EXPECT_EQ(app().hooks, std::vector<std::string>{"launch"});
}

TEST_F(BridgeTest, PauseAndResumeCallTheHooksOnceEachWayAndLetGoOfHeldInput) {
    bridge_.pause(); // before launch: no hooks
    bridge_.resume();
    EXPECT_TRUE(app().hooks.empty());

    launch(960, 540);
    bridge_.touch(TouchKind::Began, 2, 50, 50);
    bridge_.backKey(true);
    bridge_.backKey(true); // key repeat
    bridge_.pause();
    bridge_.pause();
    EXPECT_FALSE(Director::instance().isAnimating());
    const std::uint64_t frames = Director::instance().frameCount();
    // Time goes on for a whole second of refreshes, so a step that ignored the pause would show in
    // the frame count.
    display(kSecond / 60, kSecond); // no frames while paused
    EXPECT_EQ(Director::instance().frameCount(), frames);
    bridge_.resume();
    bridge_.resume();
    EXPECT_EQ(app().hooks, (std::vector<std::string>{"launch", "background", "foreground"}));

    drawOnce();
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[0].kind, TouchKind::Began);
    // No cancel or key release was sent: the pause itself made both. The repeated key press also
    // adds no second "down".
    EXPECT_EQ(seen_[1].kind, TouchKind::Cancelled);
    EXPECT_EQ(seen_[1].id, 2);
    EXPECT_EQ(keys_, (std::vector<std::string>{"down 6", "up 6"}));
    // Let go of already: a later lift-off is dropped.
    bridge_.touch(TouchKind::Ended, 2, 50, 50);
    bridge_.backKey(false);
    drawOnce();
    EXPECT_EQ(seen_.size(), 2u);
    EXPECT_EQ(keys_.size(), 2u);
}

// Slow displays need several steps per refresh and fast ones need waits. At 24 Hz a refresh owes
// 2.5 steps on average, so a limit of 2 steps per frame would give about 480 instead of 600.
TEST_F(BridgeTest, SixtyStepsPerSecondOfSurfaceTimeAtAnyRefreshRate) {
    for (int hertz : {24, 30, 50, 60, 90, 120, 144, 240}) {
        SCOPED_TRACE(std::to_string(hertz) + " Hz");
        launch(960, 540);
        // The first frame after a launch is taken before counting starts, so that only steady
        // running is measured.
        drawOnce();
        const std::uint64_t before = Director::instance().frameCount();
        display(kSecond / hertz, 10 * kSecond);
        const auto steps = static_cast<double>(Director::instance().frameCount() - before);
        EXPECT_NEAR(steps, 600, 4); // the last display period may not have ended
        Director::instance().reset();
        bridge_ = AndroidBridge(nullptr);
    }
}

TEST_F(BridgeTest, StallsDropTheBacklogAndAResumeStartsFromNow) {
    launch(960, 540);
    drawOnce();
    std::uint64_t before = Director::instance().frameCount();
    // Three seconds owe about 180 steps; only the limit is run and the rest is forgotten.
    now_ += 3 * kSecond; // the GL thread was held up
    drawOnce();
    EXPECT_EQ(Director::instance().frameCount() - before, AndroidBridge::kMaxStepsPerFrame);

    bridge_.pause();
    // A minute away would owe 3600 steps, yet the first frame after the resume runs just one.
    now_ += 60 * kSecond;
    bridge_.resume();
    before = Director::instance().frameCount();
    drawOnce();
    EXPECT_EQ(Director::instance().frameCount() - before, 1u);
}

TEST_F(BridgeTest, TheSoundOpensOnceTheFirstFrameIsShownWithTheMusicAskedForMeanwhile) {
    auto deferred = std::make_unique<engine::DeferredAudioBackend>();
    // Taken before the move below, which leaves the unique_ptr empty. The audio engine then owns
    // the backend, while the bridge is given only this plain pointer.
    engine::DeferredAudioBackend* sound = deferred.get();
    engine::RecordingAudioBackend* device = nullptr;
    int opened = 0;
    // The callback writes to this test's locals by reference, so it has to run before the test
    // body returns.
    bridge_.deferSound(sound, [&] {
        ++opened;
        auto made = std::make_unique<engine::RecordingAudioBackend>();
        device = made.get();
        return made;
    });
    engine::AudioEngine::instance().setBackend(std::move(deferred));
    testsupport::TempDir dir;
    // Set before launch(), because the launch hook reads both names.
    app().music = dir.file("bg.mp3");
    app().effect = dir.file("button.mp3");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // launch asks for it.
    std::ofstream(app().music) << "music";
    std::ofstream(app().effect) << "effect";
    launch(960, 540);
    drawOnce(); // the first frame: drawn, shown as the call returns
    // Drawing the first frame does not open the sound by itself; the next refresh does, once.
    EXPECT_EQ(opened, 0);
    drawOnce();
    ASSERT_EQ(opened, 1);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->musicState(), engine::RecordingAudioBackend::MusicState::Playing);
    EXPECT_EQ(device->musicFile(), app().music);
    for (const engine::AudioCall& call : device->calls()) {
        EXPECT_NE(call.kind, engine::AudioCall::Kind::PlayEffect) << "a late sound is dropped";
    }
    // With the device open, an effect is passed straight on to it.
    engine::AudioEngine::instance().playEffect(app().effect);
    EXPECT_EQ(device->calls().back().kind, engine::AudioCall::Kind::PlayEffect);
    drawOnce();
    EXPECT_EQ(opened, 1);
    // The engine and the application live on, so the backend and the names are cleared here; a
    // later launch would otherwise ask for this test's files.
    engine::AudioEngine::instance().setBackend(nullptr);
    app().music.clear();
    app().effect.clear();
}

// The surface renders when a step made a frame that shows something new, and a new GL
// context renders again; asked of its own accord, it renders the kept frame.
TEST_F(BridgeTest, OnlyAFrameShowingSomethingNewIsRenderedAndANewSurfaceRendersAgain) {
    launch(960, 540);
    engine::Texture* texture = engine::create<testsupport::FakeTexture>(10, 10);
    Director::instance().runningScene()->addChild(engine::Sprite::createWithSpriteFrame(
        engine::SpriteFrame::create(texture, engine::Rect(0, 0, 10, 10))));
    EXPECT_TRUE(drawOnce().draw);
    // The fake renderer keeps adding to its quads and one sprite makes one per render, so the
    // count is the number of renders so far: 1 here, 2 after the move, 3 after the new surface, 4
    // after the direct draw.
    ASSERT_EQ(renderer_.quads.size(), 1u);
    EXPECT_FALSE(drawOnce().draw);
    EXPECT_FALSE(drawOnce().draw);
    EXPECT_EQ(renderer_.quads.size(), 1u) << "nothing drawn while nothing changed";

    Director::instance().runningScene()->setPosition(10, 0);
    EXPECT_TRUE(drawOnce().draw);
    EXPECT_EQ(renderer_.quads.size(), 2u);
    bridge_.surfaceCreated();
    EXPECT_TRUE(drawOnce().draw);
    // Called without a step, so the scene cannot have changed and both last quads have to land in
    // the same place.
    bridge_.drawFrame();
    EXPECT_EQ(renderer_.quads.size(), 4u);
    EXPECT_EQ(renderer_.quads[3].destination, renderer_.quads[2].destination);
}

TEST_F(BridgeTest, AnEndedGameStopsTheSurface) {
    launch(960, 540);
    // Checked while the game still runs, so that the false below can only come from its end.
    EXPECT_TRUE(drawOnce().running);
    Director::instance().end();
    bridge_.gameEnded();
    EXPECT_FALSE(drawOnce().running);
}

} // namespace
