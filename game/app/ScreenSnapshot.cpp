/*
 * Copies the state of the running screen into plain values, so a reader holds no pointers into the
 * scene. The scene's first child is taken as the screen; the overlays below it are gathered by
 * recursion, and then its type decides whether level or menu details are added. Level details come
 * from three places: the level screen itself, the hero and map singletons, and DataUtil's static
 * fields. Whatever does not exist at that moment is left as an empty optional.
 */
#include "game/app/ScreenSnapshot.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/app/BaseScene.h"
#include "game/app/DataUtil.h"
#include "game/enemies/EnemyView.h"
#include "game/level/GameScene.h"
#include "game/level/HeroView.h"
#include "game/map/MapView.h"
#include "game/menus/MainScene.h"
#include "game/menus/OverScene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

// The panel is recognised by its node name, so these strings must match the names the panels
// carry. No panel, or one with another name, gives 0.
int overSceneKind(const OverScene& over) {
    const std::string panel = over.m_pCurrentPanel ? over.m_pCurrentPanel->name() : "";
    if (panel == "Panel_Complete") {
        return static_cast<int>(OverSceneType::Complete);
    }
    if (panel == "Panel_Failed") {
        return static_cast<int>(OverSceneType::Failed);
    }
    return panel == "Panel_Pause" ? static_cast<int>(OverSceneType::Pause) : 0;
}

// Depth first, each overlay before those laid over it. Only BaseScene children are entered: an
// overlay under a plain node is not found.
void addOverlays(std::vector<ScreenSnapshot::Overlay>& out, engine::Node* node) {
    for (engine::Node* child : node->children()) {
        if (auto* overlay = dynamic_cast<BaseScene*>(child)) {
            ScreenSnapshot::Overlay& added = out.emplace_back();
            added.className = ScreenSnapshot::className(overlay);
            if (auto* over = dynamic_cast<OverScene*>(overlay)) {
                added.kind = overSceneKind(*over);
            }
            // The recursion may grow the vector and move its elements, so `added` must be filled
            // in before this call and not touched after it.
            addOverlays(out, overlay);
        }
    }
}

// The pose and flags come from the hero singleton, but the speeds are kept by the level screen, so
// both are needed.
std::optional<ScreenSnapshot::Hero> heroOf(const GameScene& level) {
    const HeroView* hero = HeroView::getHeroInstance();
    if (!hero) {
        return std::nullopt;
    }
    ScreenSnapshot::Hero out;
    out.position = hero->position();
    out.speedX = level.m_fHeroSpeedX;
    out.boost = level.m_fBoostSpeed;
    out.speedY = level.m_fHeroSpeedY;
    out.pose = static_cast<int>(hero->getHeroState());
    out.faceRight = hero->m_bIsFaceRight;
    out.jumping = hero->m_bIsJumping;
    out.doubleJump = hero->m_bIsDoubleJump;
    out.safe = hero->m_bIsSafeTime;
    out.visible = hero->isVisible();
    return out;
}

// No map gives nullopt, while a map without enemies gives an empty list; a reader can tell the two
// apart.
std::optional<std::vector<ScreenSnapshot::Enemy>> enemies() {
    const MapView* map = MapView::getMapInstance();
    if (!map) {
        return std::nullopt;
    }
    std::vector<ScreenSnapshot::Enemy> out;
    out.reserve(map->m_pEnemyArray.size());
    for (const auto& enemy : map->m_pEnemyArray) {
        ScreenSnapshot::Enemy& added = out.emplace_back();
        added.className = ScreenSnapshot::className(enemy.get());
        added.state = static_cast<int>(enemy->getEnemyState());
        // Asked through currentPosition, because a sleeping enemy's node stays where it fell
        // asleep.
        added.position = enemy->currentPosition();
        added.speedX = enemy->m_fSpeedX;
        added.speedY = enemy->m_fSpeedY;
    }
    return out;
}

ScreenSnapshot::Level levelOf(const GameScene& level) {
    ScreenSnapshot::Level out;
    out.hero = heroOf(level);
    out.lives = DataUtil::iCurrentBlood;
    out.score = DataUtil::iCurrentScore;
    out.totalCoin = DataUtil::iTotalCoin;
    out.level = DataUtil::iCurrentLevelId;
    out.dialog = DataUtil::bIsShowDialog;
    out.mapMaxH = GameScene::getMapMaxH();
    if (level.m_pMapNode) {
        out.world = level.m_pMapNode->position();
    }
    // The array holds the gold fills at 0 to 2 and their grey stars at 3 to 5, so star 1 is the
    // pair 1 and 4.
    for (int i = 0; i < 3; ++i) {
        // A star whose sparkle has ended has no grey star and no fill left.
        const bool done = level.m_pStarSprites[i + 3] == nullptr;
        const engine::Sprite* fill = done ? nullptr : level.m_pStarSprites[i];
        out.starFill[i] = fill ? static_cast<int>(fill->textureRect().size.height) : -46;
        out.starDone[i] = done;
    }
    out.enemies = enemies();
    return out;
}

} // namespace

ScreenSnapshot ScreenSnapshot::take() {
    ScreenSnapshot out;
    engine::Scene* scene = engine::Director::instance().runningScene();
    engine::Node* screen =
        scene && !scene->children().empty() ? scene->children().front() : nullptr;
    out.scene = screen ? className(screen) : scene ? "Scene" : "";
    if (!screen) {
        return out;
    }
    addOverlays(out.overlays, screen);
    // At most one of level and menuPanel is set; on other screens both stay empty.
    if (auto* level = dynamic_cast<GameScene*>(screen)) {
        out.level = levelOf(*level);
    } else if (auto* menu = dynamic_cast<MainScene*>(screen)) {
        out.menuPanel = menu->m_iPanelTag;
    }
    return out;
}

std::string ScreenSnapshot::className(const engine::Node* node) {
    if (!node) {
        return "";
    }
    // Dereferencing the node makes typeid give the object's real class, not Node.
    const char* mangled = typeid(*node).name();
    int status = 0;
    // The demangler returns a buffer from malloc, hence free as the deleter. If it fails, the
    // mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Engine classes carry their namespace; the game's have none.
    if (const auto colon = name.rfind("::"); colon != std::string::npos) {
        // Cutting after the last "::" drops nested namespaces too: in "engine::Scene" it is found
        // at 6, and the text from 8 is "Scene".
        name = name.substr(colon + 2);
    }
    return name;
}
