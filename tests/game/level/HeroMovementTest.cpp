/*
 * Drives the hero through small text maps with scripted key presses and checks position, speed,
 * state and sounds frame by frame. Each test starts a level, usually lets the hero settle, queues
 * key events by frame number and then steps. An event acts in the step that begins at its frame,
 * and one numbered 0, already past, acts in the next step. Map rows are 64 high and counted from
 * the top, while y grows upwards from the bottom row. Many expected values are exact sums of
 * per-frame speeds, so a change to speed, gravity or update order shows up here.
 */
#include "tests/game/fixtures/LevelFixture.h"

#include "engine/core/Director.h"

#include <algorithm>
#include <string>

namespace {

// Ground two rows deep; the hero lands at y = 128 with x = 192.
const std::vector<std::string> kFlat = {
    "........................................", "........................................",
    "........................................", "........................................",
    "........................................", ".H......................................",
    "########################################", "########################################",
};

class HeroMovementTest : public LevelFixture {
protected:
    // Lets the hero fall onto the ground from its start height.
    void settle() {
        // These 30 steps are why the scripts below start at frame 30: it is the first frame after
        // settling.
        step(30);
        ASSERT_FLOAT_EQ(hero()->position().y, 128);
        ASSERT_FALSE(hero()->m_bIsJumping);
    }
};

TEST_F(HeroMovementTest, HoldingRightGrowsTheSpeedUntilTheBoostStopsAfter71Frames) {
    startLevel(kFlat);
    settle();
    script("30 press right\n");
    float x = hero()->position().x;
    float expectedSpeed = 1.5f;
    for (int i = 1; i <= 75; ++i) {
        step();
        const float moved = hero()->position().x - x;
        x = hero()->position().x;
        // The boost adds 0.05 a frame to the base 1.5: frame 1 moves 1.55 and frame 71 moves 1.5 +
        // 3.55 = 5.05. From frame 72 on the expected value is left as it is.
        if (i <= 71) {
            expectedSpeed = 1.5f + 0.05f * static_cast<float>(i);
        }
        ASSERT_NEAR(moved, expectedSpeed, 2e-4) << "frame " << i;
    }
    // Compared exactly: 3.5499978 rather than 3.55 is what adding 0.05 in float 71 times leaves,
    // so computing the boost another way can fail here.
    EXPECT_EQ(level()->m_fBoostSpeed, 3.5499978f);
    EXPECT_EQ(level()->m_fHeroSpeedX, 1.5f);
    EXPECT_EQ(hero()->getHeroState(), HeroDirection::RunRight);

    script("0 release right\n");
    step();
    EXPECT_EQ(level()->m_fBoostSpeed, 0);
    EXPECT_EQ(level()->m_fHeroSpeedX, 0);
    EXPECT_EQ(hero()->getHeroState(), HeroDirection::StandRight);
}

} // namespace

namespace {

TEST_F(HeroMovementTest, RightPressedDuringAFullLeftRunFacesRightButKeepsMovingLeft) {
    startLevel({
        "..............................",
        "..............................",
        "..............................",
        "..............................",
        "..............................",
        "..............H...............",
        "##############################",
        "##############################",
    });
    settle();
    script("30 press left\n110 press right\n");
    // Runs frames 30 to 109, enough for the full left boost. The right press at 110 is still
    // waiting, and left is never released.
    step(80);
    ASSERT_EQ(level()->m_fBoostSpeed, -3.5499978f);
    for (int i = 0; i < 4; ++i) {
        const float x = hero()->position().x;
        step();
        // The base speed has already turned to +1.5 but the boost still outweighs it: 1.5 - 3.5 =
        // -2.0, the same in each of the four frames.
        EXPECT_NEAR(hero()->position().x - x, -2.0f, 1e-4) << "frame " << i;
        EXPECT_EQ(level()->m_fHeroSpeedX, 1.5f);
        EXPECT_EQ(hero()->getHeroState(), HeroDirection::RunRight);
        EXPECT_TRUE(hero()->m_bIsFaceRight);
    }
}

TEST_F(HeroMovementTest, AJumpStartsAt13AndRisesFor29Frames) {
    startLevel(kFlat);
    settle();
    script("30 press jump\n31 release jump\n");
    step();
    EXPECT_TRUE(hero()->m_bIsJumping);
    // The first step moves by the full 13, from 128 to 141; the speed drops by 0.45 only
    // afterwards.
    EXPECT_FLOAT_EQ(hero()->position().y, 141);
    EXPECT_EQ(played("sound/jump.mp3"), 1);
    // Starts at 1 because the step above was already a rising frame.
    int rising = 1;
    float peak = hero()->position().y;
    for (int i = 0; i < 80 && hero()->m_bIsJumping; ++i) {
        const float y = hero()->position().y;
        step();
        // The jumping flag is read again after the step, so the landing frame, which clears it,
        // counts as neither rising nor falling.
        if (hero()->position().y > y && hero()->m_bIsJumping) {
            ++rising;
            peak = hero()->position().y;
            EXPECT_EQ(hero()->getHeroState(), HeroDirection::JumpRight);
        } else if (hero()->m_bIsJumping) {
            EXPECT_EQ(hero()->getHeroState(), HeroDirection::FallRight);
        }
    }
    EXPECT_EQ(rising, 29);
    // The 29 rises run from 13 down to 13 - 28 * 0.45 = 0.4 and add up to 29 * 13 - 0.45 * 406 =
    // 194.3. The next speed would be -0.05, which ends the rise.
    EXPECT_NEAR(peak, 128 + 194.3f, 0.01f);
    EXPECT_FALSE(hero()->m_bIsJumping);
    EXPECT_FLOAT_EQ(hero()->position().y, 128);
    EXPECT_EQ(hero()->getHeroState(), HeroDirection::StandRight);
}

TEST_F(HeroMovementTest, AThirdPressWaitsForTheLandingAndThenJumpsAtOnce) {
    startLevel(kFlat);
    settle();
    script("30 press jump\n31 release jump\n40 press jump\n41 release jump\n50 press jump\n");
    // Runs frames 30 to 40, so the second press is served in the last of these steps.
    step(11);
    EXPECT_TRUE(hero()->m_bIsDoubleJump);
    EXPECT_EQ(played("sound/jump.mp3"), 2);
    step(10);
    // Frame 50: the third press is held but not served while airborne.
    while (hero()->m_bIsJumping) {
        EXPECT_TRUE(level()->m_bIsJump);
        EXPECT_EQ(played("sound/jump.mp3"), 2);
        step();
        // Ends the test if the hero never lands; without it the loop would not finish.
        ASSERT_LT(frame(), 200);
    }
    EXPECT_FLOAT_EQ(hero()->position().y, 128);
    step();
    EXPECT_TRUE(hero()->m_bIsJumping);
    // The waiting press counts as a first jump from the ground, so the double jump is available
    // again.
    EXPECT_FALSE(hero()->m_bIsDoubleJump);
    EXPECT_FLOAT_EQ(level()->m_fHeroSpeedY, 12.55f);
    EXPECT_EQ(played("sound/jump.mp3"), 3);
}

TEST_F(HeroMovementTest, WalkingOffALedgeKeepsBothJumps) {
    startLevel({
        "........................",
        "........................",
        "........................",
        "........................",
        ".H......................",
        "#####...................",
        "........................",
        "........................",
        "########################",
        "########################",
    });
    step(30);
    // The ledge is row 5 of 10, so its top is at (10 - 5) * 64 = 320.
    ASSERT_FLOAT_EQ(hero()->position().y, 320);
    script("30 press right\n");
    while (hero()->position().y > 300) {
        step();
        ASSERT_LT(frame(), 200);
    }
    // Falling off an edge doesn't set the jumping flag, which is why the next press below is a
    // first jump and the one after it a double jump.
    EXPECT_FALSE(hero()->m_bIsJumping);
    EXPECT_EQ(hero()->getHeroState(), HeroDirection::FallRight);
    script("0 press jump\n");
    step();
    EXPECT_TRUE(hero()->m_bIsJumping);
    EXPECT_FALSE(hero()->m_bIsDoubleJump);
    // The release gets a step of its own, so the second press arrives as a new one.
    script("0 release jump\n");
    step();
    script("0 press jump\n");
    step();
    EXPECT_TRUE(hero()->m_bIsDoubleJump);
    EXPECT_EQ(played("sound/jump.mp3"), 2);
}

TEST_F(HeroMovementTest, RisingUnderTwoBricksBumpsOnlyTheLeftOne) {
    startLevel({
        "..........",
        "..........",
        "....BB....",
        "..........",
        "..........",
        "...H......",
        "##########",
        "##########",
    });
    settle();
    ASSERT_FLOAT_EQ(hero()->position().x, 320); // the head spans columns 4 and 5
    script("30 press jump\n");
    while (played("sound/block.mp3") == 0) {
        step();
        ASSERT_LT(frame(), 60);
    }
    // Tile positions are column and row from the top. Only column 4 has changed by the frame the
    // sound plays.
    EXPECT_EQ(map()->getTileTypeforPos(engine::Vec2(4, 2)), kTileTypeEmpty);
    EXPECT_EQ(map()->getTileTypeforPos(engine::Vec2(5, 2)), kTileTypeBrick);
    // The bump stopped the rise with the head on the bricks' lower edge.
    EXPECT_FLOAT_EQ(hero()->position().y, 320 - 100);
    // The bump wipes out the upward speed, and one frame's 0.45 is then taken off 0.
    EXPECT_EQ(level()->m_fHeroSpeedY, -0.45f);
    // Long enough to fall the 92 back to the ground with jump still held; neither brick may be
    // bumped again on the way.
    step(40);
    EXPECT_EQ(played("sound/block.mp3"), 1);
}

// The head and feet probes cover the hero's columns 6 to 58 of its 64: a block in column 5
// (x 320 to 383) is met while the probe's first column (hero x - 26) or its last (hero x + 26)
// is on it, and missed one column past.
TEST_F(HeroMovementTest, ABlockIsMetFromEachProbesFirstAndLastColumnAndMissedOnePast) {
    // The head: rising from the ground under a brick whose lower edge is at y 320.
    const std::vector<std::string> brickAbove = {
        "..........", "..........", ".....B....", "..........",
        "..........", "...H......", "##########", "##########",
    };
    // The feet: falling from y 450 onto a block whose top is at y 384, or past it to y 128.
    const std::vector<std::string> blockBelow = {
        "..........", "..........", "...H......", "..........", ".....#....",
        "..........", "..........", "..........", "##########", "##########",
    };
    const struct {
        const char* probe;
        float heroX;
        bool met;
    } cases[] = {
        {"head", 383 + 26, true}, {"head", 384 + 26, false}, // first column
        {"head", 320 - 26, true}, {"head", 319 - 26, false}, // last column
        {"feet", 383 + 26, true}, {"feet", 384 + 26, false},
        {"feet", 320 - 26, true}, {"feet", 319 - 26, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.probe) + " at x " + std::to_string(c.heroX));
        if (std::string(c.probe) == "head") {
            startLevel(brickAbove);
            settle();
            // Moved only after settling, so that just x differs from a normal jump off the ground.
            hero()->setPosition(c.heroX, 128);
            script("0 press jump\n");
            float peak = 0;
            for (int i = 0; i < 60; ++i) {
                step();
                peak = std::max(peak, hero()->position().y);
            }
            if (c.met) {
                EXPECT_FLOAT_EQ(peak, 320 - 100); // stopped with the head on the brick
            } else {
                // An unhindered jump peaks at 128 + 194.3 = 322.3, far above the 220 of a bump, so
                // a margin of 50 separates the two.
                EXPECT_GT(peak, 320 - 100 + 50);
            }
        } else {
            startLevel(blockBelow);
            // No settling here: the hero has to be placed before the first step, while there is
            // still a fall to test.
            hero()->setPosition(c.heroX, 450);
            step(60);
            EXPECT_FLOAT_EQ(hero()->position().y, c.met ? 384 : 128);
        }
        engine::Director::instance().reset();
    }
}

// A wall of two cells on each side of the hero's run.
const std::vector<std::string> kWalls = {
    "................", "................", "................", "................",
    "...#........#...", "...#.H......#...", "################", "################",
};

TEST_F(HeroMovementTest, AWallPutsTheHeroBackEveryFrameOnEitherSide) {
    const struct {
        const char* press;
        // The hero reaches 32 to each side of its x. The wall in column 12 begins at 768, giving
        // 736; the one in column 3 ends at 256, giving 288.
        float contact; // x after the side probe's push
    } cases[] = {
        {"right", 12 * 64 - 32},    // right edge on the wall's left edge
        {"left", 3 * 64 + 32 + 64}, // left edge on the wall's right edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        startLevel(kWalls);
        settle();
        script(std::string("30 press ") + c.press + "\n");
        step(150);
        for (int i = 0; i < 5; ++i) {
            step();
            const float speed = level()->m_fHeroSpeedX + level()->m_fBoostSpeed;
            // The push back comes before the frame's move, so after each step the hero stands one
            // move past the contact point. The speed is read from the level, negative when running
            // left.
            EXPECT_FLOAT_EQ(hero()->position().x, c.contact + speed);
        }
        engine::Director::instance().reset();
    }
}

TEST_F(HeroMovementTest, AtXOf40OrLessLeftGoesNowhereAndRightMovesAtOnce) {
    startLevel({
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "H.........",
        "##########",
        "##########",
    });
    settle();
    script("30 press left\n");
    step(60);
    const float stuck = hero()->position().x;
    EXPECT_LE(stuck, 40);
    // The last move may start just above 40 and is at most 5.05 long, so the hero can't stop below
    // 34.95.
    EXPECT_GT(stuck, 40 - 5.1f);
    step(5);
    EXPECT_EQ(hero()->position().x, stuck);
    script("0 release left\n0 press right\n");
    step();
    // A first frame's 1.5 + 0.05: nothing of the left run's boost may remain, though release and
    // press fall in the same step.
    EXPECT_FLOAT_EQ(hero()->position().x, stuck + 1.55f);
}

} // namespace
