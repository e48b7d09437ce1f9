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
#include "engine/ui/Widget.h"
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

constexpr int kPulses = 1;
constexpr int kFades = 2;
constexpr int kHops = 3;

// 1 pulses, 2 fades out and in, 3 hops in place; other types stay still. The pulse is
// relative to the size the icon is drawn at. The type stays in the icon's tag, for its reach.
void startIconAnimation(engine::Node* icon, int type) {
    const float rest = icon->scaleX();
    engine::FiniteTimeAction* round = nullptr;
    if (type == kPulses) {
        round = engine::Sequence::create(engine::ScaleTo::create(1.0f, OwnAdsLayout::kPulse * rest),
                                         engine::ScaleTo::create(1.0f, rest));
    } else if (type == kFades) {
        round =
            engine::Sequence::create(engine::FadeOut::create(1.0f), engine::FadeIn::create(1.0f));
    } else if (type == kHops) {
        round = engine::JumpBy::create(0.5f, engine::Vec2(0, 0), OwnAdsLayout::kHop, 1);
    }
    if (round) {
        icon->runAction(engine::RepeatForever::create(round));
    }
    icon->setTag(type);
}

// How far an icon at rest in the row reaches below and above the row's middle, and past
// its own sides, while its animation peaks.
struct Reach {
    float below = 0;
    float above = 0;
    float side = 0;
};

Reach reachOf(const engine::Node* icon) {
    const float pulse = icon->tag() == kPulses ? OwnAdsLayout::kPulse : 1.0f;
    const float scale = iconScale(icon);
    const float half = icon->contentSize().height * scale * pulse / 2;
    return {half, half + (icon->tag() == kHops ? OwnAdsLayout::kHop : 0.0f),
            icon->contentSize().width * scale * (pulse - 1) / 2};
}

// The lowest bottom edge, in `layer`'s space, of the shown buttons under `node` that reach
// above `above` and stand across [left, right]; `lowest` when there is none lower.
float lowestButtonAbove(const engine::Node* layer, const engine::Node* node, float left,
                        float right, float above, float lowest) {
    for (const engine::Node* child : node->children()) {
        if (!child->isVisible()) {
            continue;
        }
        const auto* widget = dynamic_cast<const engine::ui::Widget*>(child);
        if (widget && widget->isTouchEnabled()) {
            const engine::Size size = child->contentSize();
            const engine::Vec2 a =
                layer->convertToNodeSpace(child->convertToWorldSpace(engine::Vec2()));
            const engine::Vec2 b = layer->convertToNodeSpace(
                child->convertToWorldSpace(engine::Vec2(size.width, size.height)));
            if (std::max(a.y, b.y) > above && std::max(a.x, b.x) > left &&
                std::min(a.x, b.x) < right) {
                lowest = std::min(lowest, std::min(a.y, b.y));
            }
        }
        lowest = lowestButtonAbove(layer, child, left, right, above, lowest);
    }
    return lowest;
}

} // namespace

float BaseScene::lowestButtonOver(float left, float right, float above, float lowest) const {
    lowest =
        lowestButtonAbove(this, m_pPanelMenu ? m_pPanelMenu : this, left, right, above, lowest);
    // A dialog open on this screen (the rate dialog over the level-end panel) lies under the
    // strip, which must leave its buttons free.
    for (const engine::Node* child : children()) {
        const auto* overlay = dynamic_cast<const BaseScene*>(child);
        if (overlay && overlay->isVisible() && overlay->m_pPanelMenu) {
            lowest = overlay->lowestButtonOver(left, right, above, lowest);
        }
    }
    return lowest;
}

void BaseScene::placeOwnAds(engine::Node* strip) const {
    // The visible area is centred on the design area, so its bottom is half the cropped
    // height up.
    const float visibleBottom = (m_winSize.height - m_visibleSize.height) / 2;
    // Measured at the icons' rest sizes: a pulse may be under way.
    float row = -OwnAdsLayout::kGap;
    Reach reach;
    for (const engine::Node* icon : strip->children()) {
        row += icon->contentSize().width * iconScale(icon) + OwnAdsLayout::kGap;
        reach.below = std::max(reach.below, reachOf(icon).below);
        reach.above = std::max(reach.above, reachOf(icon).above);
    }
    // A pulsing icon at either end widens the row at its peak, on both sides as the row
    // stays centred.
    if (!strip->children().empty()) {
        row += 2 * std::max(reachOf(strip->children().front()).side,
                            reachOf(strip->children().back()).side);
    }
    const float room = std::max(0.0f, m_visibleSize.width - 2 * OwnAdsLayout::kSideRoom);
    float scale = row > room ? room / row : 1.0f;
    // The band from the visible bottom to the lowest button over the row, which a short
    // screen (a 20:9 phone) brings down: the row is scaled down until its animations stay
    // inside it, and stands as high in it as they allow, 50 up at most.
    const float half = std::min(row, room) / 2;
    const float top =
        lowestButtonOver(m_winSize.width / 2 - half, m_winSize.width / 2 + half, visibleBottom,
                         visibleBottom + 2 * OwnAdsLayout::kAboveBottom + OwnAdsLayout::kHop +
                             OwnAdsLayout::kClearance) -
        OwnAdsLayout::kClearance - visibleBottom;
    float middle = OwnAdsLayout::kAboveBottom;
    if (reach.below > 0) {
        scale = std::min(
            {scale, std::max(0.0f, top) / (reach.below + reach.above), middle / reach.below});
        middle = std::min(middle, top - scale * reach.above);
    }
    strip->setPosition(engine::Vec2(m_winSize.width / 2, visibleBottom + middle));
    // Icons too small to make out or hit are no use to anyone: the strip waits, hidden, for
    // a screen shape with room for it (a hidden one keeps a scale that can be inverted).
    const bool fits = scale >= OwnAdsLayout::kSmallestScale;
    strip->setScale(fits ? scale : OwnAdsLayout::kSmallestScale);
    strip->setVisible(fits);
}

void BaseScene::placeOwnAdsAgain() const {
    if (engine::Node* strip = getChildByName(kOwnAdsName)) {
        placeOwnAds(strip);
    }
}

void BaseScene::closeOverlay() {
    auto* beneath = dynamic_cast<BaseScene*>(parent());
    removeFromParent(); // may be the last reference: nothing of this object is used after it
    if (beneath) {
        beneath->placeOwnAdsAgain();
    }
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
    addChild(menu, kOwnAdsZOrder, kOwnAdsName);
    PlatfromUtil::goSpecificPlatfrom(PlatformRequest::HideBanner);
}
