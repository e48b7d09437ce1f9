/*
 * Runs the main menu and the level select as two panels of one screen, switched by showPanelByTag,
 * which records the current one in m_iPanelTag for the back control and the focus ring. init binds
 * the layout's widgets first, since the code after it uses them unchecked, then hooks up
 * callbacks, does the run's and the device's one-time work and shows a panel. Flags in DataUtil
 * outlive the screen: they tell a new menu whether the run has started and which panel to open,
 * and carry the chosen level to the next scene. Tapping an open level tile replaces this scene
 * with the game.
 */
#include "game/menus/MainScene.h"

#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/app/AnimationUtil.h"
#include "game/app/AudioUtil.h"
#include "game/app/ControlMap.h"
#include "game/app/DataUtil.h"
#include "game/app/GameApplication.h"
#include "game/app/StoredKeys.h"
#include "game/level/GameScene.h"
#include "game/menus/ExitScene.h"
#include "game/menus/FocusRing.h"
#include "game/menus/OptionsScene.h"
#include "game/menus/WidgetFinder.h"
#include "game/services/HttpClientUtil.h"
#include "game/services/MobClickCpp.h"
#include "game/services/PlatfromUtil.h"

#include <algorithm>

using engine::TouchKind;
using engine::ui::TextureSource;

namespace {

constexpr const char* kLayoutFile = "res/MainScene.csb";

void playButtonSound() {
    AudioUtil::playSound("sound/button.mp3", false);
}

} // namespace

bool MainScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    initWithFile(kLayoutFile);
    if (!findWidgets()) {
        return false;
    }
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    engine::Director::instance().eventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                           this);
    // The ring calls this back whenever it needs a place to go, so the answer follows the panel
    // showing then, not the one showing now.
    FocusRing::attach(this, [this] { return preferredFocus(); });

    m_pButtonPlay->addTouchEventListener(
        [this](engine::Ref* sender, TouchKind kind) { playCallBack(sender, kind); });
    m_pButtonSound->addTouchEventListener(
        [this](engine::Ref* sender, TouchKind kind) { soundCallBack(sender, kind); });
    // The stored switch is true when sound is off, so the button's picture has to be set from it
    // here and again at each toggle.
    const bool muted = engine::KeyValueStore::instance().getBoolForKey(kKeySoundSwitch);
    m_pButtonSound->loadTextureNormal(muted ? "sound_off.png" : "sound_on.png",
                                      TextureSource::Frame);
    m_pButtonRate->addTouchEventListener(
        [this](engine::Ref* sender, TouchKind kind) { rateCallBack(sender, kind); });
    m_pPanelSelectLevel->setVisible(false);
    m_pButtonBack->addTouchEventListener(
        [this](engine::Ref* sender, TouchKind kind) { backCallBack(sender, kind); });
    // The host's options, where it keeps any (the layout holds the button hidden).
    m_pButtonOptions =
        GameApplication::optionsHost()
            ? dynamic_cast<engine::ui::Widget*>(m_pPanelMenu->getChildByName("Button_Options"))
            : nullptr;
    // Stays null without an options host or when the layout has no such button, so showPanelByTag
    // tests it too before use.
    if (m_pButtonOptions) {
        m_pButtonOptions->addTouchEventListener([this](engine::Ref*, TouchKind kind) {
            if (kind == TouchKind::Ended) {
                OptionsScene::openOver(this);
            }
        });
    }

    // The flag is shared by the whole process, so a menu built later in the same run skips
    // startRun.
    if (!DataUtil::bIsStart) {
        DataUtil::bIsStart = true;
        startRun();
    }
    // Must come before the panel is shown, because initLevel reads the stored progress.
    setUpFirstRun();
    PlatfromUtil::goSpecificPlatfrom(PlatformRequest::HideBanner);
    addOwnAds();
    // A one-time request to open on the level select: it is cleared as it is read, so the next
    // menu starts on panel 0 unless it is set again.
    if (DataUtil::bIsGameMenu) {
        DataUtil::bIsGameMenu = false;
        showPanelByTag(1);
    } else {
        showPanelByTag(0);
    }
    return true;
}

bool MainScene::findWidgets() {
    WidgetFinder finder(kLayoutFile);
    m_pButtonPlay = finder.find<engine::ui::Widget>(m_pPanelMenu, "Button_Play");
    m_pButtonSound = finder.find<engine::ui::Button>(m_pPanelMenu, "Button_Sound");
    m_pButtonRate = finder.find<engine::ui::Widget>(m_pPanelMenu, "Button_Rate");
    m_pSpriteTitle = finder.find<engine::Node>(m_pPanelMenu, "Sprite_Title");
    m_pPanelSelectLevel = finder.find<engine::ui::Widget>(m_pPanelMenu, "Panel_SelectLevel");
    m_pButtonBack = finder.find<engine::ui::Widget>(m_pPanelMenu, "Button_Back");
    if (!finder.allFound()) {
        return false;
    }
    // The tile is filled and dropped; the loop only proves that the layout has all the levels'
    // widgets. initLevel and preferredFocus look them up again when they need them.
    LevelTile tile;
    for (int level = 1; level <= kLevelCount; ++level) {
        if (!findLevelTile(level, tile)) {
            return false;
        }
    }
    return true;
}

// `out` is written as the search goes, so after a false return it may hold null widgets and must
// not be used.
bool MainScene::findLevelTile(int level, LevelTile& out) const {
    WidgetFinder finder(kLayoutFile);
    out.tile =
        finder.find<engine::ui::Widget>(m_pPanelSelectLevel, "Panel_Level" + std::to_string(level));
    out.lock = finder.find<engine::ui::ImageView>(out.tile, "Image_Lock");
    for (int star = 0; star < 3; ++star) {
        out.stars[star] =
            finder.find<engine::ui::ImageView>(out.tile, "Image_Star" + std::to_string(star + 1));
    }
    out.text = finder.find<engine::ui::Text>(out.tile, "Text_Level");
    return finder.allFound();
}

void MainScene::startRun() {
    HttpClientUtil::getInstance()->GetHttpFile("conf.json");
    AnimationUtil::getAnimationInstance()->addAllAnimationCache();
    AudioUtil::playSound("sound/bg.mp3", true);
}

void MainScene::setUpFirstRun() {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    // The flag is set after initData, inside the same batch, and makes later menus skip the block,
    // so it does not run over progress already stored.
    if (!store.getBoolForKey(kKeyInitData)) {
        engine::KeyValueStore::Batch once(store);
        DataUtil::getInstance()->initData();
        store.setBoolForKey(kKeyInitData, true);
    }
}

void MainScene::showPanelByTag(int tag) {
    m_iPanelTag = tag;
    if (tag == 0) {
        m_pButtonPlay->setVisible(true);
        // Starts transparent and fades in over 1.5 seconds, again on each return to the menu.
        m_pButtonPlay->setOpacity(0);
        m_pButtonPlay->runAction(engine::FadeTo::create(1.5f, 255));
        m_pSpriteTitle->setVisible(true);
        m_pPanelSelectLevel->setVisible(false);
        m_pButtonBack->setVisible(false);
        m_pButtonRate->setVisible(true);
        if (m_pButtonOptions) {
            m_pButtonOptions->setVisible(true);
        }
        // The move is relative: the title ends 200 below where it was. playCallBack raises it by
        // the same 200, so the two must stay equal or the title drifts with each trip to the level
        // select and back.
        m_pSpriteTitle->runAction(
            engine::EaseBounceOut::create(engine::MoveBy::create(1.5f, engine::Vec2(0, -200))));
    } else if (tag == 1) {
        m_pButtonPlay->setVisible(false);
        m_pSpriteTitle->setVisible(false);
        m_pPanelSelectLevel->setVisible(true);
        m_pButtonBack->setVisible(true);
        m_pButtonRate->setVisible(false);
        if (m_pButtonOptions) {
            m_pButtonOptions->setVisible(false);
        }
        initLevel();
    }
    // The level tiles reach lower than the play button on a wide screen: the strip makes
    // room for whichever panel shows.
    placeOwnAdsAgain();
}

// Level 1 is open even when the stored record is 0. With a record of 4, levels 1 to 4 are open and
// 5 and up are locked.
void MainScene::initLevel() {
    const int open =
        std::max(engine::KeyValueStore::instance().getIntegerForKey(kKeyReccordLevel), 1);
    const engine::ValueVector stars = DataUtil::getLevelStars();
    for (int level = 1; level <= kLevelCount; ++level) {
        LevelTile tile;
        if (!findLevelTile(level, tile)) {
            continue;
        }
        // A locked tile is given no touch callback here, which also keeps it out of the focus
        // ring's buttons and makes preferredFocus pass it over.
        if (level > open) {
            tile.text->setVisible(false);
            tile.lock->setVisible(true);
            for (engine::ui::ImageView* star : tile.stars) {
                star->setVisible(false);
            }
            continue;
        }
        tile.lock->setVisible(false);
        tile.text->setString(std::to_string(level));
        // `level` is captured by value, so each tile keeps its own number after the loop has moved
        // on.
        tile.tile->addTouchEventListener([this, level](engine::Ref* sender, TouchKind kind) {
            levelCallBack(sender, kind, level);
        });
        // Level 1 is entry 0. A list too short for the level counts as no stars, and a count
        // outside 1 to 3 leaves the layout's star pictures alone, which also keeps the index
        // inside the array of three. Two earned stars light the first two.
        const std::size_t entry = static_cast<std::size_t>(level - 1);
        const int earned = entry < stars.size() ? stars[entry].asInt() : 0;
        if (earned >= 1 && earned <= 3) {
            for (int star = 0; star < earned; ++star) {
                tile.stars[star]->loadTexture("star.png", TextureSource::Frame);
            }
        }
    }
}

void MainScene::playCallBack(engine::Ref*, TouchKind kind) {
    if (kind != TouchKind::Ended) {
        return;
    }
    playButtonSound();
    // Undoes the title's drop while showPanelByTag hides it, so that it can drop again on the way
    // back.
    m_pSpriteTitle->runAction(engine::MoveBy::create(0.5f, engine::Vec2(0, 200)));
    showPanelByTag(1);
}

void MainScene::rateCallBack(engine::Ref*, TouchKind kind) {
    if (kind != TouchKind::Ended) {
        return;
    }
    playButtonSound();
    PlatfromUtil::goSpecificPlatfrom(PlatformRequest::RateApp);
    MobClickCpp::event("rate", nullptr);
}

void MainScene::soundCallBack(engine::Ref*, TouchKind kind) {
    if (kind != TouchKind::Ended) {
        return;
    }
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    // Muting stops the background track along with the rest, so unmuting has to start it again.
    // The click is played only when turning sound on.
    if (!store.getBoolForKey(kKeySoundSwitch)) {
        m_pButtonSound->loadTextureNormal("sound_off.png", TextureSource::Frame);
        store.setBoolForKey(kKeySoundSwitch, true);
        AudioUtil::stopAllSound();
    } else {
        m_pButtonSound->loadTextureNormal("sound_on.png", TextureSource::Frame);
        store.setBoolForKey(kKeySoundSwitch, false);
        playButtonSound();
        AudioUtil::playSound("sound/bg.mp3", true);
    }
}

void MainScene::backCallBack(engine::Ref*, TouchKind kind) {
    if (kind != TouchKind::Ended) {
        return;
    }
    playButtonSound();
    // The button shows only on panel 1, so this gives 0, the menu.
    showPanelByTag(m_iPanelTag - 1);
}

void MainScene::levelCallBack(engine::Ref*, TouchKind kind, int level) {
    if (kind != TouchKind::Ended) {
        return;
    }
    // Set before the game scene is created; preferredFocus also reads it when play comes back to
    // the level select.
    DataUtil::iCurrentLevelId = level;
    playButtonSound();
    engine::Director::instance().replaceScene(GameScene::createScene());
}

void MainScene::onKeyReleased(engine::KeyCode code, engine::Event*) {
    if (ControlMap::inMenus(code) != Control::Back) {
        return;
    }
    // The topmost thing goes first: the exit dialog, then the options, then the level select. One
    // key release undoes one step.
    if (ExitScene* dialog = exitDialog()) {
        // The callback acts on Ended alone and ignores the sender. It may destroy the dialog, so
        // the pointer must not be used afterwards.
        dialog->noCallBack(nullptr, TouchKind::Ended); // back out of leaving: stay
    } else if (OptionsScene::closeOver(this)) {
        return;
    } else if (m_iPanelTag == 1) {
        showPanelByTag(0);
    } else if (!DataUtil::bIsShowExitDialog) {
        openExitDialog();
    }
}

// Looked up among the children each time rather than kept in a member, since the dialog closes
// itself and a kept pointer would go stale.
ExitScene* MainScene::exitDialog() const {
    for (engine::Node* child : children()) {
        if (auto* dialog = dynamic_cast<ExitScene*>(child)) {
            return dialog;
        }
    }
    return nullptr;
}

engine::ui::Widget* MainScene::preferredFocus() const {
    if (m_iPanelTag != 1) {
        return m_pButtonPlay;
    }
    // Back from a level: the level just played; otherwise the first.
    LevelTile tile;
    const int level = DataUtil::iCurrentLevelId;
    // initLevel gives callbacks to open tiles only, so having one is the test for an open level.
    // An id outside the range, such as 0, falls through to level 1.
    if (level >= 1 && level <= kLevelCount && findLevelTile(level, tile) &&
        tile.tile->hasTouchEventListener()) {
        return tile.tile;
    }
    return findLevelTile(1, tile) ? tile.tile : nullptr;
}

void MainScene::openExitDialog() {
    // Raised before the dialog is built and left up while it shows; the dialog's own callbacks
    // lower it on closing.
    DataUtil::bIsShowExitDialog = true;
    if (ExitScene* dialog = engine::create<ExitScene>()) {
        addChild(dialog, 1);
    } else {
        DataUtil::bIsShowExitDialog = false; // nothing is up that could clear it
    }
    PlatfromUtil::goSpecificPlatfrom(PlatformRequest::StartAd);
}
