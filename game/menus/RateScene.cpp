#include "game/menus/RateScene.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Widget.h"
#include "game/app/AudioUtil.h"
#include "game/app/DataUtil.h"
#include "game/app/StoredKeys.h"
#include "game/menus/FocusRing.h"
#include "game/menus/WidgetFinder.h"
#include "game/services/PlatfromUtil.h"

using engine::TouchKind;

bool RateScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    initWithFile("res/RateScene.csb");
    WidgetFinder finder("res/RateScene.csb");
    auto* message = finder.find<engine::ui::Widget>(m_pPanelMenu, "Panel_Message");
    auto* rate = finder.find<engine::ui::Widget>(message, "Button_Rate");
    auto* close = finder.find<engine::ui::Widget>(message, "Button_Close");
    if (!finder.allFound()) {
        return false;
    }
    // Both buttons stay whole on a screen too short for the box (a wide window).
    keepInView(message);
    rate->addTouchEventListener(
        [this](engine::Ref* sender, TouchKind kind) { yesCallBack(sender, kind); });
    close->addTouchEventListener(
        [this](engine::Ref* sender, TouchKind kind) { noCallBack(sender, kind); });
    // Staying is the answer a stray key gives.
    FocusRing::attach(this, [close] { return close; });
    return true;
}

void RateScene::yesCallBack(engine::Ref*, TouchKind kind) {
    if (kind != TouchKind::Ended) {
        return;
    }
    AudioUtil::playSound("sound/button.mp3", false);
    closeOverlay(); // may be the last reference: nothing of this object is used after it
    PlatfromUtil::goSpecificPlatfrom(PlatformRequest::RateApp);
    engine::KeyValueStore::instance().setBoolForKey(kKeyClickRate, true);
    DataUtil::addToStoredInt(kKeyTotalCoins, 1000);
}

void RateScene::noCallBack(engine::Ref*, TouchKind kind) {
    if (kind != TouchKind::Ended) {
        return;
    }
    AudioUtil::playSound("sound/button.mp3", false);
    closeOverlay();
}
