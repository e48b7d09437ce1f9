#include "LevelFixture.h"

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
        if (i <= 71) {
            expectedSpeed = 1.5f + 0.05f * static_cast<float>(i);
        }
        ASSERT_NEAR(moved, expectedSpeed, 2e-4) << "frame " << i;
    }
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
