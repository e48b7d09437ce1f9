#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/ColumnGroup.h"
#include "engine/scene/Sprite.h"
#include "engine/tmx/TMXLayer.h"
#include "engine/tmx/TMXTiledMap.h"
#include "game/map/OffScreenEnemies.h"
#include "game/map/TileType.h"

#include <cstdint>
#include <string>
#include <vector>

class EnemyView;
struct EnemyKind;
class HeroView;

// The level's tile map: its three layers shown at half scale (64 x 64 map units a cell), the
// objects and enemies made from its marker tiles, the tile queries and conversions the
// hero's and the enemies' probes use, coin pickups and head bumps, and each frame the
// contest between the enemies and the hero. Map positions have their origin at the map's
// lower-left corner; tile coordinates count rows from the top.
class MapView : public engine::TMXTiledMap {
public:
    // Loads the file and sets the map up; it becomes the map singleton. Autoreleased;
    // nullptr (after a log line, the singleton as it was) when the file or one of its layers
    // cannot be used.
    static MapView* create(const std::string& fileName);
    static MapView* getMapInstance();

    // Finds and scales the layers, fixes the cell size, makes the objects, starts the step.
    [[nodiscard]] bool initMap();
    // The "land" scan: hero, gold blocks, coins (counted into the level's total), enemies.
    void initObjects();
    // The "water" scan: animated water sprites.
    void initWater();

    // (column, row) with both parts truncated toward zero: a point strictly inside a cell
    // gives the cell above it, a point on a cell's lower edge gives that cell.
    engine::Vec2 positionToTileCoord(const engine::Vec2& position) const;
    // The lower-left corner of the cell.
    engine::Vec2 tilecoordToPosition(const engine::Vec2& tileCoord) const;
    // The TileType code of the cell; kTileTypeEmpty outside the map.
    int getTileTypeforPos(const engine::Vec2& tileCoord) const;

    // Stops the map's step and its active enemies except hornets (the sleeping ones wake);
    // resume restarts them.
    void pauseGameMap();
    void resumeGameMap();
    // Puts the enemies far from the view to sleep or wakes them, then the enemy contest,
    // unless a dialog suspends play.
    void update(float dt) override;
    // A wider window may show sleeping enemies: they wake at once.
    void viewResized() override;

    // The coin of the cell: sound, a rising "+100", a sparkle, the tile gone.
    void pickupCoins(const engine::Vec2& tileCoord);
    // A head bump from below: the big hero breaks bricks; a gold block releases a heart,
    // then breaks on the next bump.
    void crossedHeadBlock(const engine::Vec2& tileCoord);
    // Sound and four flying fragments from the centre of the cell (type does not matter).
    void showBlockBroken(const engine::Vec2& tileCoord, int type);
    // Removes every fragment in m_pSpriteArray from the map.
    void clearSpriteArray();
    // Each active enemy against the hero: stomps, hurts and the heart pickup.
    void enemyVSHero();

    static MapView* m_pMapView;

    engine::TMXLayer* m_pLandLayer;
    engine::TMXLayer* m_pWaterLayer;
    // Every enemy and heart spawned, in spawn order; nothing is taken out during a level.
    std::vector<engine::RefPtr<EnemyView>> m_pEnemyArray;
    // Fragments of broken blocks not yet cleared.
    std::vector<engine::RefPtr<engine::Sprite>> m_pSpriteArray;

    // The tile's "type" when it has properties (0 without "type"); false when it has none.
    bool tileTypeOf(std::uint32_t gid, int& type) const;

protected:
    MapView();
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    ~MapView() override;

private:
    // The layers are drawn at half the file's 128-pixel tiles.
    static constexpr float kLayerScale = 0.5f;

    static int tagOf(int column, int row) { return column * 100 + row; }
    void spawnEnemy(const EnemyKind& kind, int column, int row);
    // The earliest object sprite of this kind with the tag, or nullptr.
    engine::Sprite* objectSprite(int tag, const std::string& kind) const;
    // Into `group`, in the middle of the cell.
    engine::Sprite* addObjectSprite(engine::Node* group, const std::string& frameName,
                                    const std::string& kind, int column, int row, float scale);
    // The view, the enemies' activation window and the hero, in map x, with room for the
    // scroll of a frame.
    void restEnemiesOffScreen();
    // One enemy, if active, against the hero.
    void contestWithHero(EnemyView& enemy, HeroView& hero);

    OffScreenEnemies m_offScreenEnemies;
    // The coin and gold block sprites, and the water's, each in scan order (by column), so
    // that drawing looks only at those near the view.
    engine::ColumnGroup* m_pPickups;
    engine::ColumnGroup* m_pWater;
};
