#include "game/app/BaseScene.h"

#include "engine/core/Director.h"
#include "engine/ui/LayoutHelper.h"
#include "engine/ui/LayoutReader.h"

#include <algorithm>
#include <limits>

namespace {

// Room kept between a box kept in view and the visible area's edges.
constexpr float kViewMargin = 8;
// A box is never drawn smaller than this, even where it cannot fit, so that its transform
// can still be inverted for touches.
constexpr float kSmallestBoxScale = 0.1f;

// The scale at which `box`, with the children that stand out of it, fits inside its
// parent's area less the margin, `most` at the largest.
float scaleInside(const engine::Node* box, float most) {
    const engine::Size size = box->contentSize();
    float left = 0;
    float bottom = 0;
    float right = size.width;
    float top = size.height;
    for (const engine::Node* child : box->children()) {
        if (!child->isVisible()) {
            continue;
        }
        const engine::Size extent = child->contentSize();
        const engine::Vec2 a = box->convertToNodeSpace(child->convertToWorldSpace(engine::Vec2()));
        const engine::Vec2 b = box->convertToNodeSpace(
            child->convertToWorldSpace(engine::Vec2(extent.width, extent.height)));
        left = std::min({left, a.x, b.x});
        bottom = std::min({bottom, a.y, b.y});
        right = std::max({right, a.x, b.x});
        top = std::max({top, a.y, b.y});
    }
    const engine::Size area = box->parent()->contentSize();
    const engine::Vec2 at = box->position();
    const engine::Vec2 anchor(box->anchorPoint().x * size.width,
                              box->anchorPoint().y * size.height);
    // How far the box may be scaled for `reach` of it to stay within `room`.
    const auto fit = [](float room, float reach) {
        return reach > 0 ? std::max(0.0f, room - kViewMargin) / reach
                         : std::numeric_limits<float>::max();
    };
    const float scale =
        std::min({most, fit(at.x, anchor.x - left), fit(area.width - at.x, right - anchor.x),
                  fit(at.y, anchor.y - bottom), fit(area.height - at.y, top - anchor.y)});
    return std::max(scale, kSmallestBoxScale);
}

} // namespace

BaseScene::BaseScene()
    : m_visibleSize(0, 0), m_winSize(0, 0), m_pRootNode(nullptr), m_pPanelMenu(nullptr) {}

BaseScene::~BaseScene() = default;

bool BaseScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    m_visibleSize = engine::Director::instance().visibleSize();
    m_winSize = engine::Director::instance().winSize();
    return true;
}

void BaseScene::viewResized() {
    m_visibleSize = engine::Director::instance().visibleSize();
    m_winSize = engine::Director::instance().winSize();
    if (m_pPanelMenu) {
        const engine::Size old = m_pPanelMenu->contentSize();
        m_pPanelMenu->setContentSize(m_visibleSize);
        engine::ui::LayoutHelper::followResize(m_pPanelMenu, old);
    }
    for (const auto& [box, scale] : m_boxesInView) {
        box->setScale(scaleInside(box, scale));
    }
    engine::Layer::viewResized();
    // After the dialogs open on this screen have taken their new places, which it avoids.
    placeOwnAdsAgain();
}

void BaseScene::initWithFile(const std::string& path) {
    m_pRootNode = engine::ui::LayoutReader::createNodeWithFile(path);
    if (!m_pRootNode) {
        return; // the reader has logged the file and what is wrong with it
    }
    addChild(m_pRootNode);
    m_pPanelMenu = m_pRootNode->getChildByName("Panel_Menu");
    if (m_pPanelMenu) {
        m_pPanelMenu->setContentSize(m_visibleSize);
        engine::ui::LayoutHelper::applyRules(m_pPanelMenu);
    }
}

void BaseScene::keepInView(engine::Node* box) {
    m_boxesInView.emplace_back(box, box->scaleX());
    box->setScale(scaleInside(box, box->scaleX()));
}
