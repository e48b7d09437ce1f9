#include "game/menus/OptionsScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/AudioUtil.h"
#include "game/app/GameApplication.h"
#include "game/app/KeySetup.h"
#include "game/app/OptionsHost.h"
#include "game/menus/FocusRing.h"
#include "game/menus/WidgetFinder.h"

#include <algorithm>
#include <string>

using engine::TouchKind;

namespace {

constexpr const char* kLayoutFile = "res/OptionsScene.csb";
// The controls of the keys' rows, by the names of their widgets and of the key file.
constexpr const char* kKeyControls[] = {"left", "right", "jump", "pause", "back"};
constexpr const char* kKeysHelp = "Press a key's box, then the new key; Escape cancels";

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
    m_pKeysMessage = finder.find<engine::ui::Text>(m_pPanel, "Text_KeysHelp");
    for (const char* control : kKeyControls) {
        finder.find<engine::ui::Widget>(m_pPanel, std::string("Button_Key_") + control);
    }
    auto* reset = finder.find<engine::ui::Widget>(m_pPanel, "Button_KeysReset");
    if (!finder.allFound()) {
        return false;
    }
    wireKeys(reset);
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

OptionsScene::~OptionsScene() {
    // A wait still open must not call a panel that is gone (a click closed it meanwhile).
    if (m_pHost && m_pHost->keySetup()) {
        m_pHost->keySetup()->listen(nullptr);
    }
}

void OptionsScene::wireKeys(engine::ui::Widget* reset) {
    KeySetup* keys = m_pHost->keySetup();
    for (const char* control : kKeyControls) {
        auto* button = m_pPanel->getChildByName(std::string("Button_Key_") + control);
        auto* widget = dynamic_cast<engine::ui::Widget*>(button);
        if (!keys) {
            // A host without key set-up shows no keys' rows.
            widget->setVisible(false);
            m_pPanel->getChildByName(std::string("Text_Key_") + control)->setVisible(false);
            continue;
        }
        widget->addTouchEventListener([this, control](engine::Ref*, TouchKind kind) {
            if (kind == TouchKind::Ended) {
                listenFor(control);
            }
        });
    }
    if (!keys) {
        reset->setVisible(false);
        m_pKeysMessage->setVisible(false);
        m_pPanel->getChildByName("Text_Keys")->setVisible(false);
        return;
    }
    reset->addTouchEventListener([this, keys](engine::Ref*, TouchKind kind) {
        if (kind == TouchKind::Ended) {
            AudioUtil::playSound("sound/button.mp3", false);
            showKeys(keys->reset());
        }
    });
}

void OptionsScene::listenFor(const char* control) {
    AudioUtil::playSound("sound/button.mp3", false);
    m_pKeysMessage->setString(std::string("Press a key for ") + control + " (Escape cancels)");
    m_pHost->keySetup()->listen([this, control](const std::string& key) {
        showKeys(key.empty() ? "" : m_pHost->keySetup()->bind(control, key));
    });
}

void OptionsScene::showKeys(const std::string& message) {
    KeySetup* keys = m_pHost->keySetup();
    for (const char* control : kKeyControls) {
        auto* button = m_pPanel->getChildByName(std::string("Button_Key_") + control);
        dynamic_cast<engine::ui::Text*>(button->getChildByName("Text_Label"))
            ->setString(keys->keyOf(control));
    }
    m_pKeysMessage->setString(message.empty() ? kKeysHelp : message);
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
    if (m_pHost->keySetup()) {
        showKeys("");
    }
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
