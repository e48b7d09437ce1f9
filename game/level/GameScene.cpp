/*
 * Runs one level screen: it loads the layout, builds the map and hero, turns touches and keys into
 * hero controls, steps the hero and camera, and ends the level. Buttons and keys meet in the same
 * held-control record, whose changes set flags or stop the hero, while stepLevel does the moving.
 * The hero and map are singletons that a newer screen can take over, so stepping first checks that
 * the hero still belongs to this one. Two flags hold the level still, one for this screen and one
 * shared through DataUtil, and both are set before a panel opens.
 */
#include "game/level/GameScene.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/app/AudioUtil.h"
#include "game/app/ControlMap.h"
#include "game/app/DataUtil.h"
#include "game/app/GameApplication.h"
#include "game/app/OptionsHost.h"
#include "game/level/HeroPhysics.h"
#include "game/level/HeroView.h"
#include "game/map/MapView.h"
#include "game/menus/MainScene.h"
#include "game/menus/OverScene.h"
#include "game/menus/WidgetFinder.h"
#include "game/services/MobClickCpp.h"
#include "game/services/PlatfromUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

// Pixels the map has scrolled to the left. Static, so enemies can read it through getMapMaxH
// without knowing the screen.
float GameScene::m_fMapMaxH = 0;
// Stays set from one level to the next until setMapFile changes it; while not empty it replaces
// the numbered map.
std::string GameScene::m_strMapFile;

namespace {

constexpr const char* kLayoutFile = "res/GameScene.csb";
// Texts of the HUD are formatted into a zeroed buffer of this size.
constexpr std::size_t kTextBuffer = 30;

// Longer text is cut to 29 characters. The longest use here, the map path, needs at most 24 even
// with an 11-character number.
std::string formatted(const char* format, int value) {
    char buffer[kTextBuffer] = {};
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}
} // namespace

GameScene::GameScene()
    : m_fRunSpeed(HeroPhysics::kRunSpeed), m_fHeroGravity(HeroPhysics::kGravity), m_fHeroSpeedX(0),
      m_fHeroSpeedY(0), m_fRunAccel(HeroPhysics::kRunAccel), m_fBoostSpeed(0),
      m_fMaxBoostSpeed(HeroPhysics::kMaxBoost), m_fMapWidth(0), m_bIsRight(false), m_bIsLeft(false),
      m_bIsJump(false), m_heroScreenPos(0, 0), m_mapPixelSize(0, 0), m_pTextLive(nullptr),
      m_pTextLevel(nullptr), m_pMapNode(nullptr), m_pStarSprites{},
      m_bIsPausedByPanel(false), m_pTouchControls{}, m_touchControlOpacity(255) {
    // Reset before the map is built, so the new level's enemies are not measured against the last
    // level's scroll.
    m_fMapMaxH = 0;
}

GameScene::~GameScene() = default;

engine::Scene* GameScene::createScene() {
    if (GameScene* level = create()) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(level);
        return scene;
    }
    // An empty screen would take no input: the player goes back to choose a level.
    engine::log("GameScene: level %d cannot be shown; back to the main menu",
                DataUtil::iCurrentLevelId);
    DataUtil::bIsGameMenu = true;
    return MainScene::createScene();
}

void GameScene::setMapFile(const std::string& file) {
    m_strMapFile = file;
}

std::string GameScene::mapFileForLevel(int level) {
    if (!m_strMapFile.empty()) {
        return m_strMapFile;
    }
    // Level 3 gives map/level3.tmx.
    return formatted("map/level%d.tmx", level);
}

// The order matters: the counters are reset before the HUD shows them, the layout is loaded before
// initInput searches its panel, and the world comes before the step is scheduled. A failure at any
// stage returns false, so a half-built level is neither stepped nor reported as started.
bool GameScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    DataUtil::iTotalCoin = 0;
    DataUtil::iCurrentScore = 0;
    DataUtil::iCurrentBlood = 1;
    DataUtil::iHeroBodyType = 1;
    initWithFile(kLayoutFile);
    if (!m_pRootNode || !m_pPanelMenu || !initInput()) {
        return false;
    }
    m_hudFit = HudFit(m_pPanelMenu);
    m_hudFit.fit();
    m_pTextLive->setString(formatted("X %d", DataUtil::iCurrentBlood));
    m_pTextLevel->setString(formatted("Lv: %d", DataUtil::iCurrentLevelId));
    initStars();
    if (!initWorld()) {
        return false;
    }
    scheduleUpdate();
    MobClickCpp::startLevel(formatted("%d", DataUtil::iCurrentLevelId).c_str());
    PlatfromUtil::goSpecificPlatfrom(PlatformRequest::HideBanner);
    return true;
}

// Looks up every widget before attaching a listener, so a layout that lacks one fails without
// being partly wired.
bool GameScene::initInput() {
    using Handler = void (GameScene::*)(engine::Ref*, engine::TouchKind);
    const std::pair<const char*, Handler> buttons[] = {
        {"Button_Pause", &GameScene::pauseCallBack},
        {"Button_Left", &GameScene::leftCallBack},
        {"Button_Right", &GameScene::rightCallBack},
        {"Button_Jump", &GameScene::jumpCallBack},
    };
    WidgetFinder finder(kLayoutFile);
    engine::ui::Widget* found[std::size(buttons)] = {};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        found[i] = finder.find<engine::ui::Widget>(m_pPanelMenu, buttons[i].first);
    }
    m_pTextLive = finder.find<engine::ui::Text>(m_pPanelMenu, "Text_Live");
    m_pTextLevel = finder.find<engine::ui::Text>(m_pPanelMenu, "Text_Level");
    if (!finder.allFound()) {
        return false;
    }
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        found[i]->addTouchEventListener(
            [this, handler = buttons[i].second](engine::Ref* sender, engine::TouchKind event) {
                (this->*handler)(sender, event);
            });
    }
    // The indices follow the buttons table: 1 left, 2 right, 3 jump. Pause, at 0, is left out and
    // so stays drawn when the others are cleared.
    m_pTouchControls[0] = found[1];
    m_pTouchControls[1] = found[2];
    m_pTouchControls[2] = found[3];
    // Read before followTouchUse, which may set the opacity to 0; the layout's own value would
    // then be lost.
    m_touchControlOpacity = m_pTouchControls[0]->opacity();
    followTouchUse();
    engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::KeyCode code, engine::Event* event) {
        onKeyPressed(code, event);
    };
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    // Tied to this node, so the listener belongs to this screen.
    engine::Director::instance().eventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                           this);
    return true;
}

bool GameScene::initWorld() {
    m_pMapNode = engine::Node::create();
    // A map without a start marker makes no hero: the one before is the last level's.
    const HeroView* earlierHero = HeroView::getHeroInstance();
    // Loading the map is also what makes the hero, hence the comparison with the earlier one
    // afterwards.
    MapView* map = MapView::create(mapFileForLevel(DataUtil::iCurrentLevelId));
    if (!map || HeroView::getHeroInstance() == earlierHero) {
        engine::log("GameScene: the level map \"%s\" cannot be played",
                    mapFileForLevel(DataUtil::iCurrentLevelId).c_str());
        return false;
    }
    m_pMapNode->addChild(MapView::getMapInstance(), 2);
    m_pRootNode->addChild(m_pMapNode, 1);
    // Above the map node, which was added at 1, so the HUD covers the level. Inside the map node
    // the hero, at 3, is drawn over the map, at 2.
    m_pPanelMenu->setLocalZOrder(2);
    m_pMapNode->addChild(HeroView::getHeroInstance(), 3);
    // Where the hero stays on screen while the map scrolls: left of the middle, at (300, 240) in
    // an 800 by 480 window.
    m_heroScreenPos = engine::Vec2(m_winSize.width / 2 - 100, m_winSize.height / 2);
    const engine::Size cells = map->mapSize();
    const engine::Size tile = map->tileSize();
    m_fMapWidth = cells.width * tile.width;
    m_mapPixelSize = engine::Size(m_fMapWidth, cells.height * tile.height);
    return true;
}

// The controls show when no options host exists, when the option asks for them, or when keys are
// not the device in use. Opacity is touched only when that answer changes, so calling this every
// frame costs little.
void GameScene::followTouchUse() {
    // The last device used on any screen, as the dispatcher saw it.
    const OptionsHost* host = GameApplication::optionsHost();
    const bool shown = !host || host->options().showTouchControls ||
                       !engine::Director::instance().eventDispatcher()->keysInUse();
    if (shown != m_bTouchControlsShown) {
        m_bTouchControlsShown = shown;
        showTouchControls(shown);
    }
}

void GameScene::showTouchControls(bool shown) {
    // Drawn clear rather than hidden, so a touch on one acts as ever (and replays find it).
    for (engine::ui::Widget* control : m_pTouchControls) {
        control->setOpacity(shown ? m_touchControlOpacity : 0);
    }
}

void GameScene::pauseCallBack(engine::Ref* /*sender*/, engine::TouchKind event) {
    // Acts on release only. The keyboard paths pass Ended themselves to get through this test.
    if (event == engine::TouchKind::Ended) {
        pauseLevel(true);
    }
}

void GameScene::pauseLevel(bool withSound) {
    // Once the level has ended its own panel is on the way: no pause panel besides it.
    if (m_bIsPausedByPanel) {
        return;
    }
    // Set before the panel opens, so a second request in the meantime returns above and cannot
    // open another.
    m_bIsPausedByPanel = true;
    DataUtil::bIsShowDialog = true;
    if (withSound) {
        AudioUtil::playSound("sound/button.mp3", false);
    }
    MapView::getMapInstance()->pauseGameMap();
    openPanel(OverSceneType::Pause);
}

// Pauses without the button sound, for callers that are not a press of the button. It does nothing
// when no scene runs or the running one holds no level.
void GameScene::pauseRunningLevel() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) {
        return;
    }
    for (engine::Node* child : scene->children()) {
        auto* level = dynamic_cast<GameScene*>(child);
        // A level whose hero a newer screen has taken is on its way out.
        if (level && HeroView::getHeroInstance() &&
            HeroView::getHeroInstance()->parent() == level->m_pMapNode) {
            level->pauseLevel(false);
        }
    }
}

void GameScene::resumeFromPanel() {
    // Clears this screen's flag only. stepLevel also waits for DataUtil::bIsShowDialog, which the
    // caller has to clear as well.
    m_bIsPausedByPanel = false;
}

bool GameScene::isPausedByPanel() const {
    return m_bIsPausedByPanel;
}

OverScene* GameScene::shownPanel() const {
    for (engine::Node* child : children()) {
        if (auto* panel = dynamic_cast<OverScene*>(child)) {
            return panel;
        }
    }
    return nullptr;
}

// Back goes to an open panel, else it pauses. In the 0.3 s between the end of a level and its
// panel it does nothing, since pauseLevel finds the flag already set.
void GameScene::backKey() {
    if (OverScene* panel = shownPanel()) {
        panel->backCallBack();
    } else {
        pauseCallBack(nullptr, engine::TouchKind::Ended);
    }
}

void GameScene::openPanel(OverSceneType kind) {
    OverScene* panel = engine::create<OverScene>();
    // The panel is added only after its init succeeds.
    if (panel && panel->init(static_cast<int>(kind))) {
        addChild(panel, 1);
    }
}

namespace {

// The controls that HeldControls keeps; the others act when they go down or up.
bool isHeld(Control control) {
    return control == Control::Left || control == Control::Right || control == Control::Jump;
}

} // namespace

void GameScene::leftCallBack(engine::Ref* /*sender*/, engine::TouchKind event) {
    buttonTouched(Control::Left, event);
}

void GameScene::rightCallBack(engine::Ref* /*sender*/, engine::TouchKind event) {
    buttonTouched(Control::Right, event);
}

void GameScene::jumpCallBack(engine::Ref* /*sender*/, engine::TouchKind event) {
    buttonTouched(Control::Jump, event);
}

// Buttons and keys report to the same record under different sources, kButton or the key code. The
// control acts only when the record answers true.
void GameScene::buttonTouched(Control control, engine::TouchKind event) {
    if (event == engine::TouchKind::Began) {
        if (m_heldControls.press(control, HeldControls::kButton)) {
            controlDown(control);
        }
    } else if (event == engine::TouchKind::Ended || event == engine::TouchKind::Cancelled) {
        if (m_heldControls.release(control, HeldControls::kButton)) {
            controlUp(control);
        }
    }
}

void GameScene::onKeyPressed(engine::KeyCode keyCode, engine::Event* /*event*/) {
    followTouchUse();
    const Control control = ControlMap::inLevel(keyCode);
    // Pause acts when its key goes down, while Back acts when its key comes up, in onKeyReleased.
    if (control == Control::Pause) {
        pauseCallBack(nullptr, engine::TouchKind::Ended);
    } else if (isHeld(control) && m_heldControls.press(control, static_cast<int>(keyCode))) {
        controlDown(control);
    }
}

void GameScene::onKeyReleased(engine::KeyCode keyCode, engine::Event* /*event*/) {
    const Control control = ControlMap::inLevel(keyCode);
    if (control == Control::Back) {
        backKey();
    } else if (isHeld(control) && m_heldControls.release(control, static_cast<int>(keyCode))) {
        controlUp(control);
    }
}

// Going down only sets a flag, and the hero moves at the next step. Going up, for left and right,
// also stops the hero at once.
void GameScene::controlDown(Control control) {
    if (control == Control::Left) {
        leftDown();
    } else if (control == Control::Right) {
        rightDown();
    } else if (control == Control::Jump) {
        m_bIsJump = true;
    }
}

void GameScene::controlUp(Control control) {
    if (control == Control::Left) {
        leftUp();
    } else if (control == Control::Right) {
        rightUp();
    } else if (control == Control::Jump) {
        m_bIsJump = false;
    }
}

void GameScene::leftDown() {
    m_bIsLeft = true;
}

void GameScene::leftUp() {
    m_bIsLeft = false;
    // Both parts of the horizontal speed are cleared, so the hero stops without sliding.
    m_fHeroSpeedX = 0;
    m_fBoostSpeed = 0;
    HeroView::getHeroInstance()->setHeroState(HeroDirection::StandLeft);
}

void GameScene::rightDown() {
    m_bIsRight = true;
}

void GameScene::rightUp() {
    m_bIsRight = false;
    m_fHeroSpeedX = 0;
    m_fBoostSpeed = 0;
    HeroView::getHeroInstance()->setHeroState(HeroDirection::StandRight);
}

void GameScene::viewResized() {
    // Taken before the base class handles the new size; afterwards the old slot could no longer be
    // worked out.
    const engine::Vec2 slotBefore = starSlot(1);
    BaseScene::viewResized();
    m_hudFit.fit();
    // The stars are the panel's only children placed by code instead of layout rules; every
    // slot moves by the same amount.
    const engine::Vec2 shift = starSlot(1) - slotBefore;
    for (engine::Node* child : m_pPanelMenu->children()) {
        if (!dynamic_cast<engine::ui::Widget*>(child)) {
            child->setPosition(child->position() + shift);
        }
    }
    HeroView* hero = HeroView::getHeroInstance();
    if (hero && hero->parent() == m_pMapNode) {
        moveCamera();
    }
}

bool GameScene::ownsHero() const {
    const HeroView* hero = HeroView::getHeroInstance();
    // The parent tells whose hero it is: once a newer screen has made its own, the singleton no
    // longer hangs under this map node.
    return hero && hero->parent() == m_pMapNode;
}

void GameScene::update(float /*dt*/) {
    followTouchUse();
    stepLevel();
    // This step has seen the presses shorter than a frame: they are let go of now.
    for (Control control : m_heldControls.stepped()) {
        if (ownsHero()) {
            controlUp(control);
        }
    }
}

// One step: controls, collisions, move, end checks, pose, camera, then gravity for the next step.
void GameScene::stepLevel() {
    // A replacement screen built from the pause panel takes the hero and map singletons at
    // once, while this screen still runs until the swap: it must not step them.
    if (DataUtil::bIsShowDialog || m_bIsPausedByPanel || !ownsHero()) {
        return;
    }
    HeroView* hero = HeroView::getHeroInstance();
    controlHero();
    heroCollision();
    engine::Vec2 p = hero->position();
    const float s = m_fHeroSpeedX + m_fBoostSpeed;
    // At the left stop a leftward speed is ignored while a rightward one still moves the hero away
    // from it.
    if (p.x > HeroPhysics::kLeftStop || s > 0) {
        p.x += s;
    }
    p.y += m_fHeroSpeedY;
    hero->setPosition(p);
    if (p.x > m_fMapWidth - HeroPhysics::kFinishMargin) {
        gameOver(static_cast<int>(OverSceneType::Complete));
    }
    // If the hero finishes and fails in the same step, finishing wins: the first gameOver sets the
    // flags and the second returns at once.
    if (DataUtil::iCurrentBlood < 1 || p.y <= HeroPhysics::kFallLimit) {
        gameOver(static_cast<int>(OverSceneType::Failed));
    }
    if (hero->m_bIsJumping) {
        // A speed of exactly 0 counts as falling. The falling poses are what let
        // EnemyView::checkCollisionWithHero report a stomp.
        const bool rising = m_fHeroSpeedY > 0;
        if (hero->m_bIsFaceRight) {
            hero->setHeroState(rising ? HeroDirection::JumpRight : HeroDirection::FallRight);
        } else {
            hero->setHeroState(rising ? HeroDirection::JumpLeft : HeroDirection::FallLeft);
        }
    }
    moveCamera();
    // Read after the camera has moved, so enemies see this step's scroll. The node moves left, to
    // negative x, so -700 is stored as 700.
    m_fMapMaxH = std::fabs(m_pMapNode->position().x);
    m_fHeroSpeedY -= m_fHeroGravity;
    m_pTextLive->setString(formatted("X %d", DataUtil::iCurrentBlood));
}

// Keeps the hero at m_heroScreenPos except near the map's edges, where the camera stops and the
// hero moves on screen. In an 800-wide window that x is 300: a hero at 150 leaves the map at 0,
// one at 1000 puts it at -700. On a map 6400 wide the limit is 5900, giving -5600, so the right
// edge of the map meets the right edge of the window.
void GameScene::moveCamera() {
    const engine::Vec2 q = HeroView::getHeroInstance()->position();
    const float cx = std::min(std::max(q.x, m_heroScreenPos.x),
                              m_mapPixelSize.width - m_winSize.width / 2 - 100);
    const float cy = std::min(std::max(q.y, m_heroScreenPos.y),
                              m_mapPixelSize.height - m_visibleSize.height / 2);
    m_pMapNode->setPosition(m_heroScreenPos.x - cx, m_heroScreenPos.y - cy);
}

void GameScene::gameOver(int kind) {
    // Lets a level end once, so its result is reported once and a single panel is queued.
    if (DataUtil::bIsShowDialog || m_bIsPausedByPanel) {
        return;
    }
    m_bIsPausedByPanel = true;
    DataUtil::bIsShowDialog = true;
    MapView::getMapInstance()->pauseGameMap();
    if (kind == static_cast<int>(OverSceneType::Failed)) {
        HeroView::getHeroInstance()->setHeroState(HeroDirection::Dead);
    }
    // Ends the per-frame step. It comes before the action below, which still runs and opens the
    // panel after 0.3 s, leaving the last pose in view.
    unscheduleAllCallbacks();
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f),
        engine::CallFunc::create([this, kind] { openPanel(static_cast<OverSceneType>(kind)); })));
    const std::string level = formatted("%d", DataUtil::iCurrentLevelId);
    if (kind == static_cast<int>(OverSceneType::Complete)) {
        MobClickCpp::finishLevel(level.c_str());
    } else if (kind == static_cast<int>(OverSceneType::Failed)) {
        MobClickCpp::failLevel(level.c_str());
    }
}

float GameScene::getMapMaxH() {
    return m_fMapMaxH;
}
