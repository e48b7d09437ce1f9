#include "game/menus/OptionsScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/AudioUtil.h"
#include "game/app/GameApplication.h"
#include "game/app/OptionsHost.h"
#include "game/menus/FocusRing.h"
#include "game/menus/WidgetFinder.h"

#include <algorithm>
#include <string>

using engine::TouchKind;

namespace {

constexpr const char* kLayoutFile = "res/OptionsScene.csb";

int stepped(int volume, int by) {
    return std::clamp(volume + by, 0, PlayerOptions::kMaxVolume);
}

void showSwitch(engine::ui::Button* button, bool on) {
    button->loadTextureNormal(on ? "btn_yes.png" : "btn_no.png", engine::ui::TextureSource::Frame);
}

} // namespace

bool OptionsScene::init() {
    m_pHost = GameApplication::optionsHost();
    if (!m_pHost || !BaseScene::init()) {
        return false;
    }
    initWithFile(kLayoutFile);
    WidgetFinder finder(kLayoutFile);
    m_pPanel = finder.find<engine::Node>(m_pPanelMenu, "Panel_Options");
    m_pMusicValue = finder.find<engine::ui::Text>(m_pPanel, "Text_MusicValue");
    m_pEffectsValue = finder.find<engine::ui::Text>(m_pPanel, "Text_EffectsValue");
    m_pFullScreen = finder.find<engine::ui::Button>(m_pPanel, "Button_FullScreen");
    m_pPauseOnFocusLoss = finder.find<engine::ui::Button>(m_pPanel, "Button_PauseOnFocusLoss");
    m_pTouchControls = finder.find<engine::ui::Button>(m_pPanel, "Button_TouchControls");
    auto* back = finder.find<engine::ui::Widget>(m_pPanel, "Button_Back");
    for (const char* name :
         {"Button_MusicDown", "Button_MusicUp", "Button_EffectsDown", "Button_EffectsUp"}) {
        finder.find<engine::ui::Widget>(m_pPanel, name);
    }
    if (!finder.allFound()) {
        return false;
    }
    back->addTouchEventListener(
        [this](engine::Ref* sender, TouchKind kind) { backCallBack(sender, kind); });
    constexpr int kStep = PlayerOptions::kVolumeStep;
    wire("Button_MusicDown",
         [](PlayerOptions& o) { o.musicVolume = stepped(o.musicVolume, -kStep); });
    wire("Button_MusicUp", [](PlayerOptions& o) { o.musicVolume = stepped(o.musicVolume, kStep); });
    wire("Button_EffectsDown",
         [](PlayerOptions& o) { o.effectsVolume = stepped(o.effectsVolume, -kStep); });
    wire("Button_EffectsUp",
         [](PlayerOptions& o) { o.effectsVolume = stepped(o.effectsVolume, kStep); });
    wire("Button_FullScreen", [](PlayerOptions& o) { o.fullScreen = !o.fullScreen; });
    wire("Button_PauseOnFocusLoss",
         [](PlayerOptions& o) { o.pauseOnFocusLoss = !o.pauseOnFocusLoss; });
    wire("Button_TouchControls",
         [](PlayerOptions& o) { o.showTouchControls = !o.showTouchControls; });
    show();
    // The first row, so a keyboard player starts at the top.
    FocusRing::attach(this, [this] {
        return dynamic_cast<engine::ui::Widget*>(m_pPanel->getChildByName("Button_MusicUp"));
    });
    return true;
}

void OptionsScene::wire(const char* name, void (*edit)(PlayerOptions&)) {
    auto* button = dynamic_cast<engine::ui::Widget*>(m_pPanel->getChildByName(name));
    button->addTouchEventListener([this, edit](engine::Ref*, TouchKind kind) {
        if (kind == TouchKind::Ended) {
            change(edit);
        }
    });
}

void OptionsScene::change(void (*edit)(PlayerOptions&)) {
    PlayerOptions options = m_pHost->options();
    edit(options);
    (void)m_pHost->setOptions(options); // a failure is logged by the host; play goes on
    AudioUtil::applyMusicVolume();
    // The button sound plays at the new effects volume: the player hears the choice.
    AudioUtil::playSound("sound/button.mp3", false);
    show();
}

void OptionsScene::show() {
    const PlayerOptions options = m_pHost->options();
    m_pMusicValue->setString(std::to_string(options.musicVolume) + "%");
    m_pEffectsValue->setString(std::to_string(options.effectsVolume) + "%");
    showSwitch(m_pFullScreen, options.fullScreen);
    showSwitch(m_pPauseOnFocusLoss, options.pauseOnFocusLoss);
    showSwitch(m_pTouchControls, options.showTouchControls);
}

void OptionsScene::backCallBack(engine::Ref*, TouchKind kind) {
    if (kind != TouchKind::Ended) {
        return;
    }
    AudioUtil::playSound("sound/button.mp3", false);
    removeFromParent(); // may be the last reference: nothing of this object is used after it
}

bool OptionsScene::closeOver(engine::Node* parent) {
    for (engine::Node* child : parent->children()) {
        if (auto* options = dynamic_cast<OptionsScene*>(child)) {
            options->backCallBack(nullptr, TouchKind::Ended);
            return true;
        }
    }
    return false;
}

bool OptionsScene::openOver(engine::Node* opener) {
    OptionsScene* options = engine::create<OptionsScene>();
    if (!options) {
        return false;
    }
    AudioUtil::playSound("sound/button.mp3", false);
    opener->addChild(options, 1);
    return true;
}
