#include "game/app/BaseScene.h"

#include "engine/core/Director.h"
#include "engine/ui/LayoutHelper.h"
#include "engine/ui/LayoutReader.h"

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
    if (engine::Node* strip = getChildByName(kOwnAdsName)) {
        placeOwnAds(strip);
    }
    engine::Layer::viewResized();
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
