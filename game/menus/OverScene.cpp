/*
 * Shows the panel for a level that was completed, failed or paused, wires its buttons and runs the
 * after-game step. init picks one of the layout's three panels and, for a completed level, stores
 * the rating on the way; then it raises the stored game count and lets the raised value decide
 * which dialog or ads appear. The button handlers act on TouchKind::Ended alone and lower
 * DataUtil::bIsShowDialog as they leave. The back key ends in those same handlers when nothing
 * lies over the panel.
 */
#include "game/menus/OverScene.h"

#include "engine/core/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "game/app/AudioUtil.h"
#include "game/app/DataUtil.h"
#include "game/app/GameApplication.h"
#include "game/app/StoredKeys.h"
#include "game/level/GameScene.h"
#include "game/level/StarThresholds.h"
#include "game/map/MapView.h"
#include "game/menus/FocusRing.h"
#include "game/menus/MainScene.h"
#include "game/menus/OptionsScene.h"
#include "game/menus/RateScene.h"
#include "game/menus/WidgetFinder.h"
#include "game/services/PlatfromUtil.h"

#include <algorithm>

using engine::TouchKind;

namespace {

constexpr const char* kLayoutFile = "res/OverScene.csb";

void playButtonSound() {
    AudioUtil::playSound("sound/button.mp3", false);
}

} // namespace

// Anything that can fail comes before countGame, so an overlay that refuses to build counts no
// game and requests no ad. A type outside the three kinds still succeeds, with no panel shown and
// the game counted.
bool OverScene::init(int type) {
    if (!BaseScene::init()) {
        return false;
    }
    initWithFile(kLayoutFile);
    WidgetFinder finder(kLayoutFile);
    auto* failed = finder.find<engine::ui::Widget>(m_pPanelMenu, "Panel_Failed");
    auto* complete = finder.find<engine::ui::Widget>(m_pPanelMenu, "Panel_Complete");
    auto* pause = finder.find<engine::ui::Widget>(m_pPanelMenu, "Panel_Pause");
    // All three panels must exist whatever the type, because the two unused ones are hidden below.
    if (!finder.allFound()) {
        return false;
    }
    if (type == static_cast<int>(OverSceneType::Complete)) {
        AudioUtil::playSound("sound/win.mp3", false);
        m_pCurrentPanel = complete;
        if (!showComplete(complete)) {
            return false;
        }
    } else if (type == static_cast<int>(OverSceneType::Failed)) {
        AudioUtil::playSound("sound/dead.mp3", false);
        m_pCurrentPanel = failed;
    } else if (type == static_cast<int>(OverSceneType::Pause)) {
        m_pCurrentPanel = pause;
        wire(pause, "Button_Resume", &OverScene::resumeCallBack);
        // Looked up without the finder, so a layout lacking this button still opens; without an
        // options host it stays as the layout has it.
        auto* options = dynamic_cast<engine::ui::Widget*>(pause->getChildByName("Button_Options"));
        if (options && GameApplication::optionsHost()) {
            options->setVisible(true);
            options->addTouchEventListener([this](engine::Ref*, TouchKind event) {
                if (event == TouchKind::Ended) {
                    OptionsScene::openOver(this);
                }
            });
        }
    }
    failed->setVisible(m_pCurrentPanel == failed);
    complete->setVisible(m_pCurrentPanel == complete);
    pause->setVisible(m_pCurrentPanel == pause);
    if (m_pCurrentPanel) {
        // Its buttons stay whole on a screen too short for the panel (a wide window).
        keepInView(m_pCurrentPanel);
        wire(m_pCurrentPanel, "Button_Menu", &OverScene::menuCallBack);
        wire(m_pCurrentPanel, "Button_Restart", &OverScene::restartCallBack);
    }
    FocusRing::attach(this, [this] { return preferredFocus(); });
    // Counted before the value is read back, so the decision includes the game that has just ended
    // or paused.
    countGame();
    requestAfterGame(engine::KeyValueStore::instance().getIntegerForKey(kKeyGameCount));
    return true;
}

bool OverScene::showComplete(engine::ui::Widget* panel) {
    wire(panel, "Button_Next", &OverScene::nextCallBack);
    WidgetFinder finder(kLayoutFile);
    engine::ui::ImageView* stars[] = {
        finder.find<engine::ui::ImageView>(panel, "Image_Star1"),
        finder.find<engine::ui::ImageView>(panel, "Image_Star2"),
        finder.find<engine::ui::ImageView>(panel, "Image_Star3"),
    };
    // Checked before storeProgress, so a layout lacking a star image leaves the stored progress
    // untouched.
    if (!finder.allFound()) {
        return false;
    }
    const int rating = storeProgress();
    // A rating of 2 swaps the first two images and leaves the third as laid out. The rating never
    // passes 3, the size of the array.
    for (int i = 0; i < rating; ++i) {
        stars[i]->loadTexture("star.png", engine::ui::TextureSource::Frame);
    }
    return true;
}

// The comparisons are strict and run from the highest share down. Out of 100 points, 82 gives 3
// stars, 60 gives 2, 30 gives 1 and 20 gives none. With a total of 0, a score of 0 gives none and
// any positive score gives 3.
int OverScene::starRating(int score, int totalCoin) {
    const double s = score;
    const double t = totalCoin;
    if (s > t * kThreeStarShare) {
        return 3;
    }
    if (s > t * kTwoStarShare) {
        return 2;
    }
    return s > t * kOneStarShare ? 1 : 0;
}

int OverScene::storeProgress() {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    const int level = DataUtil::iCurrentLevelId;
    // The record only rises: finishing level 4 lifts a record of 4 to 5, while replaying it with a
    // record of 9 changes nothing. The last level has no successor to unlock.
    if (level != kLevelCount && store.getIntegerForKey(kKeyReccordLevel) < level + 1) {
        store.setIntegerForKey(kKeyReccordLevel, level + 1);
    }
    const int rating = starRating(DataUtil::iCurrentScore, DataUtil::iTotalCoin);
    const engine::ValueVector stars = DataUtil::getLevelStars();
    const int index = level - 1;
    // Levels count from 1 and the list from 0. A level the list does not reach counts as having no
    // stars, so its first rating above 0 is stored.
    const int best =
        index >= 0 && index < static_cast<int>(stars.size()) ? stars[index].asInt() : 0;
    if (best < rating) {
        DataUtil::setLevelStars(level, rating);
    }
    return rating;
}

void OverScene::countGame() {
    DataUtil::addToStoredInt(kKeyGameCount, 1);
}

// The first matching branch wins. With the two intervals at 4 and 5, game 3 opens the rate dialog
// if it is still wanted, game 4 asks for the AdMob ad, game 5 for the start ad and game 7 shows
// just the promoted apps.
void OverScene::requestAfterGame(int count) {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    // The floor of 1 keeps the remainders below from dividing by zero. An interval of 1 matches
    // every count, so the branches after it are then not reached.
    const int admob = std::max(store.getIntegerForKey(kKeyAdmob), 1);
    const int start = std::max(store.getIntegerForKey(kKeyStart), 1);
    if (count % 3 == 0 && !store.getBoolForKey(kKeyClickRate) &&
        store.getIntegerForKey(kKeyShowRate) != 0) {
        openRateDialog();
        addOwnAds();
        PlatfromUtil::goSpecificPlatfrom(PlatformRequest::ShowBanner);
    } else if (count % admob == 0) {
        PlatfromUtil::goSpecificPlatfrom(PlatformRequest::AdmobAd);
        addOwnAds();
    } else if (count % start == 0) {
        PlatfromUtil::goSpecificPlatfrom(PlatformRequest::StartAd);
        PlatfromUtil::goSpecificPlatfrom(PlatformRequest::ShowBanner);
    } else {
        addOwnAds();
    }
}

void OverScene::openRateDialog() {
    if (RateScene* dialog = engine::create<RateScene>()) {
        addChild(dialog, 1);
    }
}

// A missing button is logged and skipped, so the panel opens without it, unlike the widgets
// checked through WidgetFinder. The handler receives each kind of touch event and filters for
// itself.
void OverScene::wire(engine::ui::Widget* panel, const char* name,
                     void (OverScene::*handler)(engine::Ref*, engine::TouchKind)) {
    auto* button = dynamic_cast<engine::ui::Widget*>(panel->getChildByName(name));
    if (!button) {
        engine::log("%s: no widget \"%s\" under \"%s\"", kLayoutFile, name, panel->name().c_str());
        return;
    }
    button->addTouchEventListener(
        [this, handler](engine::Ref* sender, TouchKind event) { (this->*handler)(sender, event); });
}

// The three scene-changing buttons: the overlay may hold its last reference when it is
// removed, so nothing of it is used afterwards.
void OverScene::nextCallBack(engine::Ref*, TouchKind event) {
    if (event != TouchKind::Ended) {
        return;
    }
    playButtonSound();
    removeFromParent();
    // Past the last level the game wraps round to level 1. The id is set before createScene, so
    // the new scene is built with it in place.
    DataUtil::iCurrentLevelId =
        DataUtil::iCurrentLevelId == kLevelCount ? 1 : DataUtil::iCurrentLevelId + 1;
    engine::Director::instance().replaceScene(GameScene::createScene());
    DataUtil::bIsShowDialog = false;
}

void OverScene::restartCallBack(engine::Ref*, TouchKind event) {
    if (event != TouchKind::Ended) {
        return;
    }
    playButtonSound();
    removeFromParent();
    engine::Director::instance().replaceScene(GameScene::createScene());
    DataUtil::bIsShowDialog = false;
}

void OverScene::menuCallBack(engine::Ref*, TouchKind event) {
    if (event != TouchKind::Ended) {
        return;
    }
    playButtonSound();
    removeFromParent();
    DataUtil::bIsGameMenu = true;
    engine::Director::instance().replaceScene(MainScene::createScene());
    DataUtil::bIsShowDialog = false;
}

void OverScene::resumeCallBack(engine::Ref*, TouchKind event) {
    if (event != TouchKind::Ended) {
        return;
    }
    MapView::getMapInstance()->resumeGameMap();
    // The parent is read while the overlay is still attached; after removeFromParent there would
    // be none to resume.
    if (auto* level = dynamic_cast<GameScene*>(parent())) {
        level->resumeFromPanel();
    }
    DataUtil::bIsShowDialog = false;
    engine::AudioEngine::instance().resumeBackgroundMusic();
    playButtonSound();
    removeFromParent();
}

// The order of the names decides: the pause panel has both resume and restart wired, and resume
// comes first. Null when there is no panel or it has none of these buttons.
engine::ui::Widget* OverScene::preferredFocus() const {
    // On to the next level, or into the level again.
    for (const char* name : {"Button_Next", "Button_Resume", "Button_Restart"}) {
        if (auto* button = dynamic_cast<engine::ui::Widget*>(
                m_pCurrentPanel ? m_pCurrentPanel->getChildByName(name) : nullptr)) {
            return button;
        }
    }
    return nullptr;
}

// One press closes one layer, starting with what lies over the panel.
void OverScene::backCallBack() {
    if (OptionsScene::closeOver(this)) {
        return;
    }
    for (engine::Node* child : children()) {
        if (auto* dialog = dynamic_cast<RateScene*>(child)) {
            dialog->noCallBack(nullptr, TouchKind::Ended);
            // Leaves the loop at once, as closing the dialog can change the list of children being
            // walked.
            return;
        }
    }
    if (m_pCurrentPanel && m_pCurrentPanel->name() == "Panel_Pause") {
        resumeCallBack(nullptr, TouchKind::Ended);
    } else {
        menuCallBack(nullptr, TouchKind::Ended);
    }
}
