#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/ColumnGroup.h"
#include "engine/scene/Sprite.h"
#include "engine/tmx/TMXLayer.h"
#include "engine/tmx/TMXTiledMap.h"
#include "game/map/OffScreenEnemies.h"
#include "game/map/TileType.h"

#include <cmath>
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
    // gives the cell above it, a point on a cell's lower edge gives that cell. Kept in
    // floating point: a far-off position never overflows an int.
    engine::Vec2 positionToTileCoord(const engine::Vec2& position) const {
        const engine::Size& tile = tileSize();
        return engine::Vec2(std::trunc(position.x / tile.width) + 0.0f,
                            std::trunc((m_fRows - 1) - position.y / tile.height) + 0.0f);
    }
    // The lower-left corner of the cell.
    engine::Vec2 tilecoordToPosition(const engine::Vec2& tileCoord) const {
        const engine::Size& tile = tileSize();
        return engine::Vec2(tileCoord.x * tile.width, ((m_fRows - 1) - tileCoord.y) * tile.height);
    }
    // The TileType code of the cell; kTileTypeEmpty outside the map.
    int getTileTypeforPos(const engine::Vec2& tileCoord) const {
        if (!(tileCoord.x >= 0 && tileCoord.y >= 0 && tileCoord.x < m_fColumns &&
              tileCoord.y < m_fRows)) {
            return kTileTypeEmpty; // outside, or not a number
        }
        const int column = static_cast<int>(tileCoord.x);
        const int row = static_cast<int>(tileCoord.y);
        const int code = m_cellTypes[static_cast<std::size_t>(column) * m_iRows + row];
        return code != kUntabulated ? code : cellTypeOf(column, row);
    }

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

    // The land tile of the cell removed, and the cell's code with it.
    void removeLandTile(int column, int row);
    // The cell's TileType code worked out from its layers' tiles.
    int cellTypeOf(int column, int row) const;
    // What tileTypeOf finds for a gid, looked up once at load rather than by name.
    struct GidType {
        bool hasProperties = false;
        int type = 0;
    };
    GidType probedType(std::uint32_t gid) const;
    void tabulateTypes();
    void tabulateCell(int column, int row);
    std::vector<GidType> m_gidTypes; // by gid, up to the largest the layers held at load
    // Every cell's code, column after column: the probes of every walker, several a frame,
    // fall in neighbouring cells of one or two columns, so mostly in one cache line.
    static constexpr int kUntabulated = -128; // a code that does not fit
    std::vector<std::int8_t> m_cellTypes;
    int m_iRows = 0; // the map's
    int m_iColumns = 0;
    float m_fRows = 0;
    float m_fColumns = 0;

    OffScreenEnemies m_offScreenEnemies;
    // The coin and gold block sprites, and the water's, each in scan order (by column), so
    // that drawing looks only at those near the view.
    engine::ColumnGroup* m_pPickups;
    engine::ColumnGroup* m_pWater;
};
