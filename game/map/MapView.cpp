#include "game/map/MapView.h"

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "game/app/AnimationUtil.h"
#include "game/app/AudioUtil.h"
#include "game/app/DataUtil.h"
#include "game/enemies/EnemyKinds.h"
#include "game/enemies/EnemyView.h"
#include "game/enemies/FrameSprite.h"
#include "game/level/GameScene.h"
#include "game/level/HeroPhysics.h"
#include "game/level/HeroView.h"

#include <algorithm>
#include <cmath>

MapView* MapView::m_pMapView = nullptr;

namespace {

// Far more than the view scrolls in a frame or any enemy's art overhangs its body.
constexpr float kWakeMargin = 512;
// How far from its cell's middle a pickup or water sprite may draw: its art is a cell wide.
constexpr float kCellReach = 2 * kMapCellSize;
// What a map may spawn (enemies, coins, gold blocks, water cells): 136 times the 147 of the
// busiest level (level 10 laid end to end 100 times, 14700, still loads), and a map that
// full still plays at 60 frames a second.
constexpr std::size_t kMaxObjects = 20000;
// The gids whose "type" is looked up once at load. A designer's tileset may start at any gid
// below 2^28; those past this are looked up by name on the rare probe that meets one.
constexpr std::uint32_t kTabulatedGids = 1u << 16;

// The land codes the land scan makes an object of.
bool spawnsObject(int landType) {
    switch (landType) {
    case kTileTypeGoldBlock:
    case kTileTypeCoin:
        return true;
    default:
        return enemyKindForTile(landType) != nullptr;
    }
}

// The objects the land and water scans would make.
std::size_t countObjects(const MapView& map) {
    std::size_t count = 0;
    for (const char* name : {"land", "water"}) {
        const engine::TMXLayer* layer = map.getLayer(name);
        if (!layer) {
            continue; // initMap refuses the map
        }
        const bool water = layer == map.getLayer("water");
        const engine::Size cells = layer->layerSize();
        for (int c = 0; c < static_cast<int>(cells.width); ++c) {
            for (int r = 0; r < static_cast<int>(cells.height); ++r) {
                int type = 0;
                if (map.tileTypeOf(layer->tileGIDAt(c, r), type) &&
                    (water ? type == kTileTypeWaterTile : spawnsObject(type))) {
                    ++count;
                }
            }
        }
    }
    return count;
}

// tileType for the load-time scans, which also report a tile that lacks its "type".
bool scannedType(const MapView& map, const engine::TMXLayer& layer, int column, int row,
                 int& type) {
    const std::uint32_t gid = layer.tileGIDAt(column, row);
    if (!map.tileTypeOf(gid, type)) {
        return false;
    }
    if (map.getPropertiesForGID(gid).count("type") == 0) {
        engine::log("MapView: %s: tile %u in layer \"%s\" at (%d, %d) has no \"type\"",
                    map.mapInfo().source.c_str(), gid, layer.name().c_str(), column, row);
    }
    return true;
}

void runForever(engine::Node* node, AnimationType type) {
    node->runAction(
        engine::RepeatForever::create(AnimationUtil::getAnimationInstance()->createAnimate(type)));
}

} // namespace

MapView::MapView()
    : m_pLandLayer(nullptr), m_pWaterLayer(nullptr), m_pPickups(nullptr), m_pWater(nullptr) {
    m_pMapView = nullptr;
    m_pSpriteArray.reserve(4);
}

MapView::~MapView() {
    // Nothing may reach a destroyed map through the singleton.
    if (m_pMapView == this) {
        m_pMapView = nullptr;
    }
}

MapView* MapView::create(const std::string& fileName) {
    // A map that fails leaves the singleton to the running level, which still steps until
    // its screen is replaced.
    MapView* const earlier = m_pMapView;
    MapView* map = engine::create<MapView>();
    m_pMapView = map ? map : earlier;
    if (!map) {
        return nullptr;
    }
    if (!map->initWithTMXFile(fileName)) {
        m_pMapView = earlier; // the half-built map lives on only to the end of the frame
        return nullptr;
    }
    if (const std::size_t objects = countObjects(*map); objects > kMaxObjects) {
        engine::log("%s: %zu objects, at most %zu", fileName.c_str(), objects, kMaxObjects);
        m_pMapView = earlier;
        return nullptr;
    }
    if (!map->initMap()) {
        engine::log("MapView: %s cannot be played", fileName.c_str());
        m_pMapView = earlier;
        return nullptr;
    }
    return map;
}

MapView* MapView::getMapInstance() {
    return m_pMapView;
}

bool MapView::tileTypeOf(std::uint32_t gid, int& type) const {
    const engine::ValueMap& properties = getPropertiesForGID(gid);
    // Gid 0 is an empty cell. A tile without properties also yields false and leaves type
    // untouched, so callers must tell the two apart by the gid.
    if (gid == 0 || properties.empty()) {
        return false;
    }
    auto it = properties.find("type");
    type = it == properties.end() ? 0 : it->second.asInt();
    return true;
}

bool MapView::initMap() {
    m_pLandLayer = getLayer("land");
    m_pWaterLayer = getLayer("water");
    engine::TMXLayer* decoration = getLayer("decoration");
    if (!m_pLandLayer || !m_pWaterLayer || !decoration) {
        return false;
    }
    m_pLandLayer->setScale(kLayerScale);
    m_pWaterLayer->setScale(kLayerScale);
    decoration->setScale(kLayerScale);
    setTileSize(engine::Size(kMapCellSize, kMapCellSize));
    m_fRows = mapSize().height;
    m_fColumns = mapSize().width;
    m_iRows = static_cast<int>(m_fRows);
    m_iColumns = static_cast<int>(m_fColumns);
    tabulateTypes();
    // Drawn where their sprites were once drawn among the map's children: after the first
    // layer, pickups before water, both before whatever comes later.
    m_pPickups = engine::ColumnGroup::create(kCellReach);
    m_pWater = engine::ColumnGroup::create(kCellReach);
    addChild(m_pPickups, 0);
    addChild(m_pWater, 0);
    initObjects();
    initWater();
    scheduleUpdate();
    return true;
}

void MapView::tabulateTypes() {
    std::uint32_t largest = 0;
    for (const engine::TMXLayer* layer : {m_pLandLayer, m_pWaterLayer}) {
        const engine::Size cells = layer->layerSize();
        for (int c = 0; c < static_cast<int>(cells.width); ++c) {
            for (int r = 0; r < static_cast<int>(cells.height); ++r) {
                largest = std::max(largest, layer->tileGIDAt(c, r));
            }
        }
    }
    largest = std::min(largest, kTabulatedGids - 1);
    m_gidTypes.assign(static_cast<std::size_t>(largest) + 1, GidType{});
    for (std::uint32_t gid = 0; gid <= largest; ++gid) {
        GidType& entry = m_gidTypes[gid];
        entry.hasProperties = tileTypeOf(gid, entry.type);
    }
    m_cellTypes.assign(static_cast<std::size_t>(m_iColumns) * m_iRows, kUntabulated);
    for (int c = 0; c < m_iColumns; ++c) {
        for (int r = 0; r < m_iRows; ++r) {
            tabulateCell(c, r);
        }
    }
}

void MapView::tabulateCell(int column, int row) {
    const int code = cellTypeOf(column, row);
    m_cellTypes[static_cast<std::size_t>(column) * m_iRows + row] =
        static_cast<std::int8_t>(code > kUntabulated && code <= INT8_MAX ? code : kUntabulated);
}

MapView::GidType MapView::probedType(std::uint32_t gid) const {
    if (gid < m_gidTypes.size()) {
        return m_gidTypes[gid];
    }
    GidType entry;
    entry.hasProperties = tileTypeOf(gid, entry.type);
    return entry;
}

int MapView::cellTypeOf(int column, int row) const {
    const std::uint32_t landGid = m_pLandLayer->tileGIDAt(column, row);
    if (const GidType land = probedType(landGid); land.hasProperties) {
        return land.type;
    }
    if (landGid >= 1) {
        return kTileTypeGround;
    }
    const GidType water = probedType(m_pWaterLayer->tileGIDAt(column, row));
    if (water.hasProperties && water.type == kTileTypeWaterTile) {
        return kTileTypeWater;
    }
    return kTileTypeEmpty;
}

void MapView::removeLandTile(int column, int row) {
    m_pLandLayer->removeTileAt(column, row);
    if (column >= 0 && row >= 0 && column < m_iColumns && row < m_iRows) {
        tabulateCell(column, row);
    }
}

void MapView::pauseGameMap() {
    m_offScreenEnemies.wakeAll(); // the waiting ones go on checking the window meanwhile
    for (const engine::RefPtr<EnemyView>& enemy : m_pEnemyArray) {
        // Hornets keep flying through a pause. resumeGameMap() applies the same test, so an enemy
        // that stopped being active in between isn't launched again.
        if (enemy->getEnemyState() == EnemyState::Active &&
            enemy->getEnemyType() != kEnemyTypeHornet) {
            enemy->stopEnemyAction();
            enemy->unscheduleUpdate();
        }
    }
    unscheduleUpdate();
}

void MapView::resumeGameMap() {
    for (const engine::RefPtr<EnemyView>& enemy : m_pEnemyArray) {
        if (enemy->getEnemyState() == EnemyState::Active &&
            enemy->getEnemyType() != kEnemyTypeHornet) {
            enemy->scheduleUpdate();
            enemy->launchEnemy();
        }
    }
    scheduleUpdate();
}

void MapView::update(float) {
    // Comes first so that the contest below works from this frame's list of awake enemies; it also
    // runs while play is suspended.
    restEnemiesOffScreen();
    if (!DataUtil::bIsShowDialog) {
        enemyVSHero();
    }
}

void MapView::viewResized() {
    engine::TMXTiledMap::viewResized();
    // A map that isn't running yet needs no check here, as its first update() makes one.
    if (isRunning()) {
        restEnemiesOffScreen();
    }
}

void MapView::restEnemiesOffScreen() {
    engine::Director& director = engine::Director::instance();
    // The activation check's window...
    float left = GameScene::getMapMaxH();
    float right = left + director.winSize().width;
    // ...and what the window shows, which is wider on a wide screen.
    if (const engine::View* view = director.view()) {
        const engine::Rect shown = view->visibleRect();
        left = std::min(left, convertToNodeSpace(shown.origin).x);
        right = std::max(right, convertToNodeSpace(engine::Vec2(shown.maxX(), shown.maxY())).x);
    }
    // With an activation window of 1000 to 1800 and a view showing 900 to 1900, the span becomes
    // 388 to 2412.
    m_offScreenEnemies.update(m_pEnemyArray, left - kWakeMargin, right + kWakeMargin);
}

engine::Sprite* MapView::addObjectSprite(engine::Node* group, const std::string& frameName,
                                         const std::string& kind, int column, int row,
                                         float scale) {
    engine::Sprite* sprite = makeFrameSprite(frameName);
    const engine::Vec2 corner =
        tilecoordToPosition(engine::Vec2(static_cast<float>(column), static_cast<float>(row)));
    sprite->setPosition(corner + engine::Vec2(kMapCellSize / 2, kMapCellSize / 2));
    sprite->setTag(tagOf(column, row));
    sprite->setName(kind);
    sprite->setScale(scale);
    group->addChild(sprite, 0);
    return sprite;
}

void MapView::initObjects() {
    const engine::Size cells = m_pLandLayer->layerSize();
    for (int c = 0; c < static_cast<int>(cells.width); ++c) {
        for (int r = 0; r < static_cast<int>(cells.height); ++r) {
            int type = 0;
            if (!scannedType(*this, *m_pLandLayer, c, r, type)) {
                continue;
            }
            engine::Sprite* tile = m_pLandLayer->tileAt(c, r);
            if (!tile) {
                continue;
            }
            const engine::Vec2 corner(
                tilecoordToPosition(engine::Vec2(static_cast<float>(c), static_cast<float>(r))));
            switch (type) {
            case kTileTypeHeroStart:
                HeroView::create()->setPosition(
                    corner + engine::Vec2(HeroPhysics::kStartX, HeroPhysics::kStartY));
                removeLandTile(c, r);
                break;
            case kTileTypeGoldBlock:
                tile->setVisible(false);
                runForever(
                    addObjectSprite(m_pPickups, "glod_block1.png", "goldBlock", c, r, kLayerScale),
                    AnimationType::GoldBlock);
                break;
            case kTileTypeCoin:
                DataUtil::iTotalCoin += 100;
                tile->setVisible(false);
                runForever(addObjectSprite(m_pPickups, "strawberry1.png", "coin", c, r, 1),
                           AnimationType::Strawberry);
                break;
            default:
                if (const EnemyKind* kind = enemyKindForTile(type)) {
                    tile->setVisible(false);
                    spawnEnemy(*kind, c, r);
                }
                break;
            }
        }
    }
}

void MapView::spawnEnemy(const EnemyKind& kind, int column, int row) {
    const engine::Vec2 corner =
        tilecoordToPosition(engine::Vec2(static_cast<float>(column), static_cast<float>(row)));
    EnemyView* enemy = kind.create();
    const engine::Size cell = tileSize();
    enemy->setPosition(corner +
                       engine::Vec2(kind.offset.x * cell.width, kind.offset.y * cell.height));
    addChild(enemy, kind.z);
    enemy->launchEnemy();
    m_pEnemyArray.emplace_back(enemy);
}

void MapView::initWater() {
    const engine::Size cells = m_pWaterLayer->layerSize();
    for (int c = 0; c < static_cast<int>(cells.width); ++c) {
        for (int r = 0; r < static_cast<int>(cells.height); ++r) {
            int type = 0;
            if (!scannedType(*this, *m_pWaterLayer, c, r, type) || type != kTileTypeWaterTile) {
                continue;
            }
            if (engine::Sprite* tile = m_pWaterLayer->tileAt(c, r)) {
                tile->setVisible(false);
                runForever(addObjectSprite(m_pWater, "water1.png", "water", c, r, kLayerScale),
                           AnimationType::Water);
            }
        }
    }
}

void MapView::enemyVSHero() {
    HeroView* hero = HeroView::getHeroInstance();
    if (!hero) {
        return;
    }
    // A sleeping enemy is far beyond the window, so out of the hero's reach: only the awake
    // ones meet the hero, in spawn order. Entries appended meanwhile (a heart from a bump)
    // wait for the next frame.
    const std::vector<std::size_t>& awake = m_offScreenEnemies.awake();
    for (std::size_t i = 0; i < awake.size(); ++i) {
        contestWithHero(*m_pEnemyArray[awake[i]], *hero);
    }
    // The second pass takes the entries OffScreenEnemies has not recorded. If it recorded 12
    // enemies at the first update, the first heart has index 12 and is met here.
    const std::size_t count = m_pEnemyArray.size();
    for (std::size_t i = m_offScreenEnemies.known(); i < count; ++i) {
        contestWithHero(*m_pEnemyArray[i], *hero);
    }
}

void MapView::contestWithHero(EnemyView& enemy, HeroView& hero) {
    // Entries stay in the array after they die, so this test is what keeps them out of the
    // contest.
    if (enemy.getEnemyState() != EnemyState::Active) {
        return;
    }
    switch (enemy.checkCollisionWithHero()) {
    case kContactHurt:
        if (!hero.getIsSafeTime()) {
            hero.changeForGotEnemy();
        }
        break;
    case kContactPickup:
        AudioUtil::playSound("sound/life.mp3", false);
        DataUtil::iCurrentBlood += 1;
        // Once no longer active, the heart fails the test at the top, so it gives a single life.
        enemy.setEnemyState(EnemyState::Dead);
        break;
    case kContactStomp:
        enemy.forKilledByHero();
        // This suspends play from the next step on; enemies later in the current pass are still
        // checked against the hero in this frame.
        hero.killEnemy();
        AudioUtil::playSound("sound/hit.mp3", false);
        break;
    default:
        break;
    }
}
