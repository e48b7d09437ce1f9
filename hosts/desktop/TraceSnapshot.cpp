#include "hosts/desktop/TraceSnapshot.h"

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

namespace desktop {

namespace {

engine::Node* screenOf(engine::Scene* scene) {
    return scene && !scene->children().empty() ? scene->children().front() : nullptr;
}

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

// Every screen laid over this one, the overlays of overlays included, in draw order.
void addOverlays(JsonLine& line, engine::Node* node) {
    for (engine::Node* child : node->children()) {
        if (auto* overlay = dynamic_cast<BaseScene*>(child)) {
            line.beginObject().key("class").value(gameClassName(overlay));
            if (auto* over = dynamic_cast<OverScene*>(overlay)) {
                line.key("kind").value(overSceneKind(*over));
            }
            line.endObject();
            addOverlays(line, overlay);
        }
    }
}

void addHero(JsonLine& line, const GameScene& level) {
    const HeroView* hero = HeroView::getHeroInstance();
    if (!hero) {
        return;
    }
    line.key("hero").beginObject();
    line.key("x").value(hero->position().x).key("y").value(hero->position().y);
    line.key("speedX").value(level.m_fHeroSpeedX).key("boost").value(level.m_fBoostSpeed);
    line.key("speedY").value(level.m_fHeroSpeedY);
    line.key("pose").value(static_cast<int>(hero->getHeroState()));
    line.key("faceRight").value(hero->m_bIsFaceRight);
    line.key("jumping").value(hero->m_bIsJumping).key("doubleJump").value(hero->m_bIsDoubleJump);
    line.key("safe").value(hero->m_bIsSafeTime).key("visible").value(hero->isVisible());
    line.endObject();
}

void addStars(JsonLine& line, const GameScene& level) {
    // A star whose sparkle has ended has no grey star and no fill left: it shows all 46 rows.
    line.key("starFill").beginArray();
    for (int i = 0; i < 3; ++i) {
        const engine::Sprite* fill =
            level.m_pStarSprites[i + 3] ? level.m_pStarSprites[i] : nullptr;
        line.value(fill ? static_cast<int>(fill->textureRect().size.height) : -46);
    }
    line.endArray();
    line.key("starDone").beginArray();
    for (int i = 0; i < 3; ++i) {
        line.value(level.m_pStarSprites[i + 3] == nullptr);
    }
    line.endArray();
}

void addEnemies(JsonLine& line) {
    const MapView* map = MapView::getMapInstance();
    if (!map) {
        return;
    }
    line.key("enemies").beginArray();
    for (const auto& enemy : map->m_pEnemyArray) {
        line.beginObject().key("class").value(gameClassName(enemy.get()));
        line.key("state").value(static_cast<int>(enemy->getEnemyState()));
        const engine::Vec2 at = enemy->currentPosition(); // a sleeping one where it is by now
        line.key("x").value(at.x).key("y").value(at.y);
        line.key("speedX").value(enemy->m_fSpeedX).key("speedY").value(enemy->m_fSpeedY);
        line.endObject();
    }
    line.endArray();
}

void addLevel(JsonLine& line, const GameScene& level) {
    addHero(line, level);
    line.key("lives").value(DataUtil::iCurrentBlood).key("score").value(DataUtil::iCurrentScore);
    line.key("totalCoin").value(DataUtil::iTotalCoin).key("level").value(DataUtil::iCurrentLevelId);
    line.key("dialog").value(DataUtil::bIsShowDialog).key("mapMaxH").value(GameScene::getMapMaxH());
    if (level.m_pMapNode) {
        line.key("world").beginArray();
        line.value(level.m_pMapNode->position().x).value(level.m_pMapNode->position().y);
        line.endArray();
    }
    addStars(line, level);
    addEnemies(line);
}

} // namespace

std::string gameClassName(const engine::Node* node) {
    if (!node) {
        return "";
    }
    const char* mangled = typeid(*node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Engine classes carry their namespace; the game's have none.
    if (const auto colon = name.rfind("::"); colon != std::string::npos) {
        name = name.substr(colon + 2);
    }
    return name;
}

void addScreenMembers(JsonLine& line) {
    engine::Scene* scene = engine::Director::instance().runningScene();
    engine::Node* screen = screenOf(scene);
    line.key("scene").value(screen ? gameClassName(screen) : scene ? "Scene" : "");
    line.key("overlays").beginArray();
    if (screen) {
        addOverlays(line, screen);
    }
    line.endArray();
    if (auto* level = dynamic_cast<GameScene*>(screen)) {
        addLevel(line, *level);
    } else if (auto* menu = dynamic_cast<MainScene*>(screen)) {
        line.key("panel").value(menu->m_iPanelTag);
    }
}

} // namespace desktop
