/*
 * Holds the enemy kind table to the lookup by tile code and to the animation catalogue, which have
 * to agree with it entry by entry.
 */
#include "game/enemies/EnemyKinds.h"

#include "game/app/AnimationUtil.h"
#include "game/map/TileType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

TEST(EnemyKindsTest, EachEnemyCodePlacesOneKindAndNoOtherTileCodeDoes) {
    std::set<int> claimed;
    for (const EnemyKind& kind : enemyKinds()) {
        for (int code : kind.tileCodes) {
            // The set spans all kinds, so a code listed twice fails here, whether the repeat is
            // within one kind or between two.
            EXPECT_TRUE(claimed.insert(code).second) << "code " << code << " placed twice";
            // Compares addresses: the lookup has to return the table's own entry, so an equal copy
            // of the kind would fail.
            EXPECT_EQ(enemyKindForTile(code), &kind) << code;
        }
    }
    // The shipped codes; a kind added to the table brings codes of its own.
    for (int code : {kTileTypeSnail, kTileTypeSnailAlt, kTileTypeHornet, kTileTypeHedgehog}) {
        EXPECT_EQ(claimed.count(code), 1u) << code;
    }
    const int others[] = {kTileTypeHeroStart,
                          kTileTypeGround,
                          kTileTypeBrick,
                          kTileTypeGoldBlock,
                          kTileTypeWater,
                          kTileTypeWaterTile,
                          kTileTypeCoin,
                          kTileTypeEmpty,
                          6,
                          99};
    for (int code : others) {
        EXPECT_EQ(enemyKindForTile(code), nullptr) << code;
    }
}

TEST(EnemyKindsTest, EachKindsAnimationIsBuiltByTheCatalogueUnderItsOwnKey) {
    const std::vector<AnimationType>& built =
        AnimationUtil::getAnimationInstance()->m_vecAnimationType;
    for (const EnemyKind& kind : enemyKinds()) {
        // Exactly one: 0 means the catalogue never built the kind's animation, 2 that two entries
        // share its key.
        EXPECT_EQ(std::count(built.begin(), built.end(), kind.animation.type), 1)
            << kind.animation.pattern;
        EXPECT_GT(kind.animation.frames, 0) << kind.animation.pattern;
    }
}

} // namespace
