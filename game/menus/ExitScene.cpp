#include "game/menus/ExitScene.h"

#include "engine/core/Director.h"
#include "engine/ui/Widget.h"
#include "game/app/AudioUtil.h"
#include "game/app/DataUtil.h"
#include "game/menus/FocusRing.h"
#include "game/menus/WidgetFinder.h"
#include "game/services/MobClickCpp.h"
#include "game/services/PlatfromUtil.h"
#include "game/services/ReadFileUtil.h"

using engine::TouchKind;

bool ExitScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    initWithFile("res/ExitScene.csb");
    WidgetFinder finder("res/ExitScene.csb");
    auto* message = finder.find<engine::ui::Widget>(m_pPanelMenu, "Panel_Message");
    auto* yes = finder.find<engine::ui::Widget>(message, "Button_Yes");
    auto* close = finder.find<engine::ui::Widget>(message, "Button_Close");
    auto* more = finder.find<engine::ui::Widget>(message, "Button_No");
    if (!finder.allFound()) {
        return false;
    }
    // Its buttons stay whole on a screen too short for the box (a wide window).
    keepInView(message);
    yes->addTouchEventListener(
        [this](engine::Ref* sender, TouchKind kind) { yesCallBack(sender, kind); });
    close->addTouchEventListener(
        [this](engine::Ref* sender, TouchKind kind) { noCallBack(sender, kind); });
    more->addTouchEventListener(
        [this](engine::Ref* sender, TouchKind kind) { moreCallBack(sender, kind); });
    // Staying is the answer a stray key gives.
    FocusRing::attach(this, [close] { return close; });
    return true;
}

void ExitScene::yesCallBack(engine::Ref*, TouchKind kind) {
    if (kind != TouchKind::Ended) {
        return;
    }
    AudioUtil::playSound("sound/button.mp3", false);
    MobClickCpp::end();
    engine::Director::instance().end();
    if (HostBridge* host = PlatfromUtil::host()) {
        host->gameEnded();
    }
}

void ExitScene::noCallBack(engine::Ref*, TouchKind kind) {
    if (kind != TouchKind::Ended) {
        return;
    }
    AudioUtil::playSound("sound/button.mp3", false);
    DataUtil::bIsShowExitDialog = false;
    closeOverlay(); // may be the last reference: nothing of this object is used after it
}

void ExitScene::moreCallBack(engine::Ref*, TouchKind kind) {
    if (kind != TouchKind::Ended) {
        return;
    }
    AudioUtil::playSound("sound/button.mp3", false);
    const std::vector<HttpAdStruct> ads = ReadFileUtil::readAdConfData();
    if (!ads.empty()) {
        PlatfromUtil::goAppStore(PlatformRequest::OpenAppPage, ads.front().sPackage);
    } else {
        PlatfromUtil::goSpecificPlatfrom(PlatformRequest::RateApp);
    }
    closeOverlay(); // may be the last reference: nothing of this object is used after it
    DataUtil::bIsShowExitDialog = false;
}
