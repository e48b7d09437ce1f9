/*
 * Loads small maps drawn as rows of characters and checks what the map does when a coin is taken
 * or a block is bumped: the tile left behind, the pieces added and removed, and the sounds. The
 * tests call the map directly and step frames where an animation has to run. Pieces whose removal
 * is checked are held in a RefPtr, so they can still be read once off the map. A cleared cell
 * turns to water where the water layer has some, and to empty elsewhere.
 */
#include "tests/game/fixtures/MapFixture.h"

#include "engine/ui/Text.h"
#include "game/enemies/ItemTurn.h"

using engine::Vec2;

namespace {

class MapBlocksTest : public mapfixture::MapTest {
protected:
    // Pieces of the map showing the frame.
    static std::vector<engine::Sprite*> spritesOf(MapView* map, const char* frame) {
        std::vector<engine::Sprite*> out;
        // Sprites are matched by the address of the cached frame, not by its name, so this finds
        // those showing the cache's own frame object.
        engine::SpriteFrame* wanted =
            engine::SpriteFrameCache::instance().getSpriteFrameByName(frame);
        for (engine::Node* child : pieces(map)) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->spriteFrame() == wanted) {
                out.push_back(sprite);
            }
        }
        return out;
    }
    static engine::ui::Text* textOf(MapView* map) {
        for (engine::Node* child : pieces(map)) {
            if (auto* text = dynamic_cast<engine::ui::Text*>(child)) {
                return text;
            }
        }
        return nullptr;
    }
    static std::size_t debrisCount(MapView* map) {
        std::size_t n = 0;
        for (const char* frame :
             {"block_debris1.png", "block_debris2.png", "block_debris3.png", "block_debris4.png"}) {
            n += spritesOf(map, frame).size();
        }
        return n;
    }
};

// Row 3 of five: a coin over water, a coin, a brick, a gold block, a brick over water.
const std::vector<std::string> kLand = {"H.......", "........", "........", "oo.B.G.B", "########"};
// Water lies under the coin at (0, 3) and the brick at (7, 3); coordinates are column, then row
// from the top.
const std::vector<std::string> kWater = {"", "", "", "~......~"};

TEST_F(MapBlocksTest, CollectingACoinRemovesItsTileAndShowsARisingText) {
    MapView* map = load(kLand, kWater);
    ASSERT_NE(map, nullptr);
    engine::RefPtr<engine::Node> coin(pieceByTag(map, 3)); // cell (0, 3)
    ASSERT_TRUE(coin);
    const Vec2 coinAt = coin->position();
    DataUtil::iCurrentScore = 100;

    map->pickupCoins(Vec2(0, 3));
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/coin.mp3"});
    EXPECT_EQ(map->getTileTypeforPos(Vec2(0, 3)), kTileTypeWater);
    // pickupCoins() leaves the score alone; the 100 is what the test put there.
    EXPECT_EQ(DataUtil::iCurrentScore, 100);
    engine::RefPtr<engine::ui::Text> text(textOf(map));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "+100");
    EXPECT_EQ(text->fontFile(), "res/Avengeance Mightiest Avenger.ttf");
    EXPECT_EQ(text->fontSize(), 32);
    EXPECT_EQ(text->textColor(), (engine::Color3B{255, 255, 0}));
    // 50 right of the 64-wide coin's right edge.
    EXPECT_EQ(text->position(), coinAt + Vec2(82, 0));

    step(24); // the sparkle: up 40 in 0.4 s, then gone
    EXPECT_EQ(coin->position(), coinAt + Vec2(0, 40));
    EXPECT_EQ(coin->parent(), nullptr);
    // 24 + 96 = 120 frames make the 2 s. The text began 82 right of the coin and has moved 10 left
    // and 500 up; after 60 frames more it is gone.
    step(96); // 2 s: the text has drifted, and fades on
    EXPECT_FLOAT_EQ(text->position().x, coinAt.x + 72);
    EXPECT_FLOAT_EQ(text->position().y, coinAt.y + 500);
    EXPECT_GT(text->opacity(), 0);
    EXPECT_EQ(textOf(map), text.get());
    step(60);
    EXPECT_EQ(textOf(map), nullptr);

    map->pickupCoins(Vec2(1, 3));
    EXPECT_EQ(map->getTileTypeforPos(Vec2(1, 3)), kTileTypeEmpty);
}

// A body type of 1 is the big hero. Until it is set, the bump changes nothing and makes no sound.
TEST_F(MapBlocksTest, OnlyTheBigHeroBreaksABrick) {
    MapView* map = load(kLand, kWater);
    ASSERT_NE(map, nullptr);
    map->crossedHeadBlock(Vec2(3, 3));
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(map->getTileTypeforPos(Vec2(3, 3)), kTileTypeBrick);
    EXPECT_EQ(debrisCount(map), 0u);

    DataUtil::iHeroBodyType = 1;
    map->crossedHeadBlock(Vec2(3, 3));
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/block.mp3"});
    EXPECT_EQ(map->getTileTypeforPos(Vec2(3, 3)), kTileTypeEmpty);
    map->crossedHeadBlock(Vec2(7, 3));
    EXPECT_EQ(map->getTileTypeforPos(Vec2(7, 3)), kTileTypeWater);
}

// The flight takes 30 frames, and no fragment goes alone: all four are there after 29 and none
// after 30.
TEST_F(MapBlocksTest, ABrokenBlockThrowsFourFragmentsThatVanishWhenTheLastLands) {
    MapView* map = load(kLand, kWater);
    ASSERT_NE(map, nullptr);
    const Vec2 centre = map->tilecoordToPosition(Vec2(3, 3)) + Vec2(32, 32);
    map->showBlockBroken(Vec2(3, 3), 1);
    const char* frames[] = {"block_debris1.png", "block_debris2.png", "block_debris3.png",
                            "block_debris4.png"};
    const Vec2 offsets[] = {{-128, 64}, {128, 64}, {-192, -64}, {192, -64}};
    std::vector<engine::RefPtr<engine::Sprite>> fragments;
    for (const char* frame : frames) {
        std::vector<engine::Sprite*> found = spritesOf(map, frame);
        ASSERT_EQ(found.size(), 1u) << frame;
        EXPECT_EQ(found[0]->position(), centre);
        fragments.emplace_back(found[0]);
    }
    ASSERT_EQ(map->m_pSpriteArray.size(), 4u);
    step(15); // half way: the middle of each line, plus the top of the arc
    // Extra height at the middle of each flight. For the first fragment, half of (-128, 64) plus
    // 10 puts it 64 left of the centre and 42 above it.
    const float heights[] = {10, 10, 5, 5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(fragments[i]->position().x, centre.x + offsets[i].x / 2, 0.01f) << i;
        EXPECT_NEAR(fragments[i]->position().y, centre.y + offsets[i].y / 2 + heights[i], 0.01f)
            << i;
    }
    step(14);
    EXPECT_EQ(debrisCount(map), 4u);
    step(1);
    EXPECT_EQ(debrisCount(map), 0u);
    for (const engine::RefPtr<engine::Sprite>& fragment : fragments) {
        EXPECT_EQ(fragment->parent(), nullptr);
    }
}

// Fragments of both blocks share m_pSpriteArray, and the first block's landing at frame 30 empties
// it. The second block's four have flown just 10 of their 30 frames by then and go with it. The
// last 30 steps run past their own landing time, when the array is already empty.
TEST_F(MapBlocksTest, ASecondBreakWithinHalfASecondLosesItsFragmentsEarly) {
    MapView* map = load(kLand, kWater);
    ASSERT_NE(map, nullptr);
    DataUtil::iHeroBodyType = 1;
    map->crossedHeadBlock(Vec2(3, 3));
    step(20);
    map->crossedHeadBlock(Vec2(7, 3));
    EXPECT_EQ(debrisCount(map), 8u);
    step(10); // the first block's last fragment lands
    EXPECT_EQ(debrisCount(map), 0u);
    EXPECT_TRUE(map->m_pSpriteArray.empty());
    step(30);
    EXPECT_EQ(debrisCount(map), 0u);
}

// The first bump swaps the gold piece for a used one and releases a heart; the second breaks the
// used one. In between the tile type still reads gold block, so it can't tell the two states
// apart.
TEST_F(MapBlocksTest, AGoldBlockReleasesAHeartThenBreaksOnTheNextBump) {
    MapView* map = load(kLand, kWater);
    ASSERT_NE(map, nullptr);
    // The tag comes from the cell: 5 * 100 + 3 = 503. The used block carries 5003 instead, so a
    // search for 503 finds nothing after the swap.
    engine::RefPtr<engine::Node> gold(pieceByTag(map, 503));
    ASSERT_TRUE(gold);
    const Vec2 goldAt = gold->position();
    const std::size_t enemies = map->m_pEnemyArray.size();

    map->crossedHeadBlock(Vec2(5, 3));
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/addlife.mp3"});
    ASSERT_EQ(map->m_pEnemyArray.size(), enemies + 1);
    auto* heart = dynamic_cast<ItemTurn*>(map->m_pEnemyArray.back().get());
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->parent(), map);
    EXPECT_EQ(heart->position(), map->tilecoordToPosition(Vec2(6, 2))); // up and right
    EXPECT_EQ(gold->parent(), nullptr);
    EXPECT_EQ(pieceByTag(map, 503), nullptr);
    std::vector<engine::Sprite*> used = spritesOf(map, "block.png");
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]->tag(), 5003);
    EXPECT_EQ(used[0]->position(), goldAt);
    EXPECT_EQ(used[0]->scaleX(), 0.5f);
    EXPECT_EQ(map->getTileTypeforPos(Vec2(5, 3)), kTileTypeGoldBlock);

    map->crossedHeadBlock(Vec2(5, 3)); // the small hero breaks a used block
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/addlife.mp3", "sound/block.mp3"}));
    EXPECT_TRUE(spritesOf(map, "block.png").empty());
    EXPECT_EQ(map->getTileTypeforPos(Vec2(5, 3)), kTileTypeEmpty);
    EXPECT_EQ(map->m_pEnemyArray.size(), enemies + 1);
}

// The map has no enemies of its own, so the one entry is the heart from the first bump. The water
// piece must still be there once the block is gone.
TEST_F(MapBlocksTest, AGoldBlockOverWaterGivesOneHeartOnly) {
    MapView* map = load({"H...", "....", "....", ".G..", "####"}, {"", "", "", ".~.."});
    ASSERT_NE(map, nullptr);
    map->crossedHeadBlock(Vec2(1, 3));
    map->crossedHeadBlock(Vec2(1, 3));
    EXPECT_EQ(map->m_pEnemyArray.size(), 1u);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/addlife.mp3", "sound/block.mp3"}));
    EXPECT_EQ(map->getTileTypeforPos(Vec2(1, 3)), kTileTypeWater);
    EXPECT_EQ(spritesOf(map, "water1.png").size(), 1u);
}

// The hero is big here, so his size can't be what spares the cells. The unchanged piece count
// shows that no debris was added either.
TEST_F(MapBlocksTest, BumpingGroundOrWaterDoesNothing) {
    MapView* map = load(kLand, kWater);
    ASSERT_NE(map, nullptr);
    DataUtil::iHeroBodyType = 1;
    const std::size_t children = pieces(map).size();
    map->crossedHeadBlock(Vec2(2, 4)); // ground
    map->crossedHeadBlock(Vec2(6, 3)); // open space
    EXPECT_EQ(map->getTileTypeforPos(Vec2(2, 4)), kTileTypeGround);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(pieces(map).size(), children);
}

} // namespace
