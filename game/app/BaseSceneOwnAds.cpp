#include "game/app/BaseScene.h"

#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "game/app/OwnAdsLayout.h"
#include "game/app/StoredKeys.h"
#include "game/services/DownloadName.h"
#include "game/services/IconFile.h"
#include "game/services/PlatfromUtil.h"
#include "game/services/ReadFileUtil.h"

#include <algorithm>

namespace {

// An icon is drawn at its own size; one larger than the strip allows is scaled down to fit,
// keeping its shape.
float iconScale(const engine::Node* icon) {
    const engine::Size size = icon->contentSize();
    const float side = std::max(size.width, size.height);
    return side > OwnAdsLayout::kLargestIcon ? OwnAdsLayout::kLargestIcon / side : 1.0f;
}

// 1 pulses, 2 fades out and in, 3 hops in place; other types stay still. The pulse is
// relative to the size the icon is drawn at.
void startIconAnimation(engine::Node* icon, int type) {
    const float rest = icon->scaleX();
    engine::FiniteTimeAction* round = nullptr;
    if (type == 1) {
        round = engine::Sequence::create(engine::ScaleTo::create(1.0f, 1.2f * rest),
                                         engine::ScaleTo::create(1.0f, rest));
    } else if (type == 2) {
        round =
            engine::Sequence::create(engine::FadeOut::create(1.0f), engine::FadeIn::create(1.0f));
    } else if (type == 3) {
        round = engine::JumpBy::create(0.5f, engine::Vec2(0, 0), 20.0f, 1);
    }
    if (round) {
        icon->runAction(engine::RepeatForever::create(round));
    }
}

} // namespace

void BaseScene::placeOwnAds(engine::Node* strip) const {
    // The visible area is centred on the design area, so its bottom is half the cropped
    // height up.
    const float visibleBottom = (m_winSize.height - m_visibleSize.height) / 2;
    strip->setPosition(
        engine::Vec2(m_winSize.width / 2, visibleBottom + OwnAdsLayout::kAboveBottom));
    // Measured at the icons' rest sizes: a pulse may be under way.
    float row = -OwnAdsLayout::kGap;
    for (const engine::Node* icon : strip->children()) {
        row += icon->contentSize().width * iconScale(icon) + OwnAdsLayout::kGap;
    }
    const float room = m_visibleSize.width - 2 * OwnAdsLayout::kSideRoom;
    strip->setScale(row > room && room > 0 ? room / row : 1.0f);
}

void BaseScene::addOwnAds() {
    if (engine::KeyValueStore::instance().getIntegerForKey(kKeyAdVersion) == -1) {
        PlatfromUtil::goSpecificPlatfrom(PlatformRequest::ShowBanner);
        return;
    }
    const std::string folder = engine::FileUtils::instance().getWritablePath();
    std::vector<engine::MenuItemImage*> items;
    for (const HttpAdStruct& ad : ReadFileUtil::readAdConfData()) {
        // Only names the download would have saved, so the list cannot point at other files.
        const std::string path = folder + ad.sIcon;
        if (!DownloadName::iconRefusal(ad.sIcon).empty() ||
            !engine::FileUtils::isFileAtPath(path) || !IconFile::checkSaved(path)) {
            continue;
        }
        const std::string package = ad.sPackage;
        engine::MenuItemImage* item =
            engine::MenuItemImage::create(path, path, [package](engine::MenuItemImage*) {
                PlatfromUtil::goAppStore(PlatformRequest::OpenAppPage, package);
            });
        if (!item) {
            continue; // not an image the engine can load (logged by the item)
        }
        item->setScale(iconScale(item));
        startIconAnimation(item, ad.iType);
        items.push_back(item);
    }
    if (items.empty()) {
        PlatfromUtil::goSpecificPlatfrom(PlatformRequest::ShowBanner);
        return;
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->alignItemsHorizontallyWithPadding(OwnAdsLayout::kGap);
    placeOwnAds(menu);
    addChild(menu, 10, kOwnAdsName);
    PlatfromUtil::goSpecificPlatfrom(PlatformRequest::HideBanner);
}
