#include "ActionFixture.h"

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

class FakeTexture : public Texture {
public:
    FakeTexture() : Texture(256, 64) {}
};

} // namespace

class Animating : public ActionFixture {
protected:
    // count frames of a strip, 32 texels wide each; frame i is at x = 32 * i.
    Animation* strip(int count, float delay, int loops = 1) {
        std::vector<SpriteFrame*> list;
        for (int i = 0; i < count; ++i) {
            list.push_back(SpriteFrame::create(texture_.get(), Rect(32.0f * i, 0, 32, 64)));
        }
        return Animation::create(list, delay, loops);
    }
    static int shownIndex(const Sprite& sprite) {
        return static_cast<int>(sprite.spriteFrame()->rect().minX() / 32);
    }
    RefPtr<Sprite> sprite() {
        RefPtr<Sprite> s = running(Sprite::createWithSpriteFrame(idle_.get()));
        return s;
    }

    RefPtr<Texture> texture_{new FakeTexture()};
    RefPtr<SpriteFrame> idle_{SpriteFrame::create(texture_.get(), Rect(224, 0, 32, 64))};

    void TearDown() override {
        texture_->release(); // the reference from new
        ActionFixture::TearDown();
    }
};

TEST_F(Animating, PlaysEachFrameForItsDelayAndKeepsTheLast) {
    auto s = sprite();
    s->runAction(Animate::create(strip(4, 0.15f))); // the run cycle: 9 frames each
    struct Step {
        int frame;
        int shown;
    };
    const Step steps[] = {{1, 0}, {8, 0}, {9, 1}, {17, 1}, {18, 2}, {27, 3}, {35, 3}, {36, 3}};
    int at = 0;
    for (const Step& step : steps) {
        frames(step.frame - at);
        at = step.frame;
        EXPECT_EQ(shownIndex(*s), step.shown) << "frame " << step.frame;
    }
    EXPECT_EQ(s->numberOfRunningActions(), 0u);
    EXPECT_EQ(s->contentSize(), Size(32, 64));
}

TEST_F(Animating, RestoresTheOriginalFrameOnlyWhenAsked) {
    for (bool restore : {false, true}) {
        auto s = sprite();
        Animation* animation = strip(3, 0.1f);
        animation->setRestoreOriginalFrame(restore);
        s->runAction(Animate::create(animation));
        frames(18);
        EXPECT_EQ(s->spriteFrame() == idle_.get(), restore);
    }
}

TEST_F(Animating, RepeatForeverLoopsTheFrames) {
    auto s = sprite();
    s->runAction(RepeatForever::create(Animate::create(strip(4, 0.15f))));
    std::vector<int> seen;
    for (int i = 1; i <= 72; ++i) {
        frame();
        seen.push_back(shownIndex(*s));
    }
    // Frame k shows floor(k / 9) mod 4: 0.6 s (frame 36) starts the second round.
    for (int k = 1; k <= 72; ++k) {
        EXPECT_EQ(seen[k - 1], (k / 9) % 4) << "frame " << k;
    }
    EXPECT_EQ(s->numberOfRunningActions(), 1u);
}

TEST_F(Animating, LoopsAndDurations) {
    struct Case {
        int frames;
        float delay;
        int loops;
        float duration;
        int lastFrame;
    };
    // The catalogue's strawberry (24 x 0.03 s) and star (4 x 0.1 s); a two-loop strip.
    const Case cases[] = {
        {24, 0.03f, 1, 0.72f, 44}, {4, 0.1f, 1, 0.4f, 24}, {3, 0.1f, 2, 0.6f, 36}};
    for (const Case& c : cases) {
        auto s = sprite();
        Animate* animate = Animate::create(strip(c.frames, c.delay, c.loops));
        EXPECT_NEAR(animate->duration(), c.duration, 1e-6);
        s->runAction(animate);
        EXPECT_EQ(framesUntilIdle(*s), c.lastFrame);
    }
}

TEST_F(Animating, ShareOneAnimationBetweenSprites) {
    AnimationCache::instance().addAnimation(strip(5, 0.2f), "7");
    auto first = sprite();
    auto second = sprite();
    Animation* water = AnimationCache::instance().getAnimation("7");
    ASSERT_NE(water, nullptr);
    first->runAction(RepeatForever::create(Animate::create(water)));
    second->runAction(RepeatForever::create(Animate::create(water)));
    frames(12);
    first->stopAllActions();
    frames(12);
    EXPECT_EQ(shownIndex(*first), 1);
    EXPECT_EQ(shownIndex(*second), 2);
    AnimationCache::instance().removeAnimation("7");
    EXPECT_EQ(AnimationCache::instance().getAnimation("7"), nullptr);
}

TEST_F(Animating, MissingPiecesAreLoggedNotFatal) {
    std::vector<SpriteFrame*> withHole{SpriteFrame::create(texture_.get(), Rect(0, 0, 32, 64)),
                                       nullptr};
    EXPECT_EQ(Animation::create(withHole, 0.1f)->frames().size(), 1u);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    // A plain node cannot show frames: the action runs out its time and changes nothing.
    auto plain = node();
    plain->runAction(Animate::create(strip(2, 0.1f)));
    EXPECT_EQ(framesUntilIdle(*plain), 12);
    EXPECT_EQ(logs_.size(), 3u);
}

TEST_F(Animating, AnEndlessAnimationLookedAtNowAndThenShowsWhatOneWatchedEveryFrameShows) {
    // Looked at every frame, it steps every frame; looked at rarely, it catches up at once,
    // skipping whole rounds when its rounds restart with no time carried over. Rounds of
    // whole frames and of a fraction of one, a frame of no time, an odd frame that leaves
    // time carried over from then on, a pause, and a stop at the end.
    struct Case {
        int count;
        float delay;
        bool oddFrame;
    };
    for (const Case c : {Case{4, 0.15f, false}, Case{9, 0.1f, false}, Case{5, 0.07f, false},
                         Case{4, 0.15f, true}}) {
        auto watched = sprite();
        auto glanced = sprite();
        watched->runAction(RepeatForever::create(Animate::create(strip(c.count, c.delay))));
        glanced->runAction(RepeatForever::create(Animate::create(strip(c.count, c.delay))));
        const auto step = [&](float dt) {
            actions().update(dt);
            (void)watched->spriteFrame();
        };
        const std::string what = std::to_string(c.count) + " x " + std::to_string(c.delay) +
                                 (c.oddFrame ? " with an odd frame" : "");
        for (int i = 1; i <= 400; ++i) {
            step(i == 50 ? 0.0f : i == 120 && c.oddFrame ? 0.013f : kDt);
            if (i == 200) {
                watched->pause();
                glanced->pause();
            }
            if (i == 260) {
                watched->resume();
                glanced->resume();
            }
            if (i % 97 == 0 || i == 250 || i == 399) {
                EXPECT_EQ(shownIndex(*glanced), shownIndex(*watched)) << what << " at " << i;
            }
        }
        // Long looks away, so that many rounds are skipped at once.
        for (int away : {333, 1001, 1999, 2990}) {
            for (int i = 0; i < away; ++i) {
                step(kDt);
            }
            EXPECT_EQ(shownIndex(*glanced), shownIndex(*watched)) << what << " after " << away;
        }
        for (int i = 0; i < 45; ++i) {
            step(kDt);
        }
        watched->stopAllActions();
        glanced->stopAllActions();
        EXPECT_EQ(shownIndex(*glanced), shownIndex(*watched)) << what;
        EXPECT_EQ(glanced->numberOfRunningActions(), 0u);
    }
}
