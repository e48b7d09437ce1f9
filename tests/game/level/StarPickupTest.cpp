#include "tests/game/fixtures/LevelFixture.h"

#include "engine/core/Director.h"

namespace {

class StarPickupTest : public LevelFixture {
protected:
    // A level whose top row holds `coins` coins, out of the hero's reach.
    void startWithCoins(int coins) {
        const std::size_t width = static_cast<std::size_t>(std::max(coins, 12));
        std::vector<std::string> rows(8, std::string(width, '.'));
        rows[0].replace(0, static_cast<std::size_t>(coins), static_cast<std::size_t>(coins), 'c');
        rows[5][1] = 'H';
        rows[6] = rows[7] = std::string(width, '#');
        startLevel(rows);
        ASSERT_EQ(DataUtil::iTotalCoin, 100 * coins);
    }
    void pickUp(int count) {
        for (int i = 0; i < count; ++i) {
            level()->pickupCoin(engine::Vec2(static_cast<float>(picked_++), 0));
        }
    }
    static int fill(int star) {
        return static_cast<int>(level()->m_pStarSprites[star - 1]->textureRect().size.height);
    }
    static engine::Sprite* grey(int star) { return level()->m_pStarSprites[star + 2]; }
    // Sprites standing on the slot of the star with their lower-left corner: the grey star
    // while it is there, and each full gold star laid on it.
    static int standingOn(int star) {
        const engine::Vec2 slot(480 + 70 * (star - 2), 540 - 60);
        int count = 0;
        for (engine::Node* child : level()->m_pPanelMenu->children()) {
            if (child->position() == slot && child->anchorPoint() == engine::Vec2(0, 0)) {
                ++count;
            }
        }
        return count;
    }

    int picked_ = 0;
};

TEST_F(StarPickupTest, TheHudStartsWithThreeEmptyGreyStars) {
    startWithCoins(3);
    for (int star = 1; star <= 3; ++star) {
        SCOPED_TRACE(star);
        EXPECT_EQ(fill(star), 0);
        ASSERT_NE(grey(star), nullptr);
        EXPECT_EQ(grey(star)->position(), engine::Vec2(480 + 70 * (star - 2), 480));
        EXPECT_EQ(level()->m_pStarSprites[star - 1]->anchorPoint(), engine::Vec2(0, 1));
        EXPECT_EQ(level()->m_pStarSprites[star - 1]->textureRect(), engine::Rect(0, 46, 50, 0));
    }
}

TEST_F(StarPickupTest, CoinsFillTheStarsOfTheirBand) {
    const struct {
        int coins;
        int picked;
        int fills[3];
        int completed;     // star completions started
        bool sparkling[3]; // stars whose grey sparkles over their gold
    } cases[] = {
        {30, 1, {-10, 0, 0}, 0, {false, false, false}}, // v = 5
        // 900 > 810: star 1 sparkles as filled at 800; star 2 at v = 4.
        {30, 9, {-45, -9, 0}, 1, {true, false, false}},
        {100, 27, {-46, 0, 0}, 0, {false, false, false}}, // exactly 27 %: full but not complete
        {100, 28, {-46, -6, 0}, 1, {true, false, false}}, // v = 1 in star 2's band
        {1, 1, {0, 0, 0}, 1, {false, false, true}},       // one coin above 81 %: only star 3
        // 54 % of 10000 and 81 % of 30000 are exact in double: on the threshold, not above.
        // No time passes between the coins, so each coin of a band starts its star's sparkle
        // once more. 0.27 x 30000 is a hair above 8100, so no band there fills to the top.
        {100, 54, {-46, -46, 0}, 54 - 27, {true, false, false}},
        {300, 243, {-45, -45, -45}, (162 - 81) + (243 - 162), {true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, " << c.picked << " picked");
        picked_ = 0;
        startWithCoins(c.coins);
        pickUp(c.picked);
        EXPECT_EQ(DataUtil::iCurrentScore, 100 * c.picked);
        for (int star = 1; star <= 3; ++star) {
            EXPECT_EQ(fill(star), c.fills[star - 1]) << "star " << star;
            EXPECT_EQ(grey(star)->localZOrder() == 2, c.sparkling[star - 1]) << "star " << star;
        }
        EXPECT_EQ(played("sound/star.mp3"), c.completed);
        engine::Director::instance().reset();
        audio_->clearCalls();
    }
}

TEST_F(StarPickupTest, ASingleCoinCompletesStarThreeAloneAndItStaysGold) {
    startWithCoins(1);
    pickUp(1);
    EXPECT_EQ(played("sound/star.mp3"), 1);
    EXPECT_EQ(grey(3)->localZOrder(), 2);
    EXPECT_EQ(standingOn(3), 2); // the sparkling grey star and the gold one under it
    step(23);
    ASSERT_NE(grey(3), nullptr);
    step(); // the 0.4 s sparkle ends
    EXPECT_EQ(grey(3), nullptr);
    EXPECT_EQ(standingOn(3), 1);
    EXPECT_NE(grey(1), nullptr);
    EXPECT_NE(grey(2), nullptr);
    EXPECT_EQ(fill(1), 0);
    EXPECT_EQ(fill(2), 0);
}

TEST_F(StarPickupTest, ACoinDuringTheSparkleCompletesTheStarOnceMore) {
    startWithCoins(10);
    // Stars 1, 2 and 3 complete at 300, 600 and 900; each sparkle ends before the next band.
    for (int band = 0; band < 3; ++band) {
        pickUp(3);
        step(band < 2 ? 30 : 1);
    }
    EXPECT_EQ(played("sound/star.mp3"), 3);
    pickUp(1);
    EXPECT_EQ(played("sound/star.mp3"), 4);
    EXPECT_EQ(standingOn(3), 3);
    step(30);
    // The first sparkle's end removed the grey star and with it the second sequence.
    EXPECT_EQ(grey(3), nullptr);
    EXPECT_EQ(standingOn(3), 2);
    EXPECT_EQ(played("sound/star.mp3"), 4);
}

TEST_F(StarPickupTest, WalkingThroughACoinCollectsItOnce) {
    startLevel({
        "............",
        "............",
        "............",
        "............",
        "............",
        ".H...c......",
        "############",
        "############",
    });
    ASSERT_EQ(DataUtil::iTotalCoin, 100);
    script("30 press right\n");
    step(90);
    EXPECT_EQ(DataUtil::iCurrentScore, 100);
    EXPECT_EQ(played("sound/coin.mp3"), 1);
    EXPECT_EQ(map()->getTileTypeforPos(engine::Vec2(5, 5)), kTileTypeEmpty);
}

} // namespace
