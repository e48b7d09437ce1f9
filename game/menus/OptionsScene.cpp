#include "game/menus/OptionsScene.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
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
// The controls of the set-up rows, by the names of their widgets and of the stored files.
constexpr const char* kKeyControls[] = {"left", "right", "jump", "pause", "back"};
constexpr const char* kKeysHelp = "Press a box, then the new key or button; back cancels";
// How long a done change is told before the help comes back: long enough to read it.
constexpr float kToldSeconds = 3;

// Each control's row has a box for the keyboard and one for the controller; the two are
// driven alike, each by its host's set-up.
struct Device {
    const char* boxes; // the boxes' names, before the control's
    const char* reset;
    const char* noun;
    KeySetup* (OptionsHost::*setup)() const;
};
constexpr Device kDevices[] = {
    {"Button_Key_", "Button_KeysReset", "key", &OptionsHost::keySetup},
    {"Button_Pad_", "Button_PadReset", "button", &OptionsHost::buttonSetup},
};

engine::ui::Widget* box(engine::Node* panel, const Device& device, const char* control) {
    return dynamic_cast<engine::ui::Widget*>(
        panel->getChildByName(std::string(device.boxes) + control));
}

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
    for (const Device& device : kDevices) {
        for (const char* control : kKeyControls) {
            finder.find<engine::ui::Widget>(m_pPanel, std::string(device.boxes) + control);
            finder.find<engine::Node>(m_pPanel, std::string("Text_Key_") + control);
        }
        finder.find<engine::ui::Widget>(m_pPanel, device.reset);
    }
    finder.find<engine::Node>(m_pPanel, "Text_Keys");
    finder.find<engine::Node>(m_pPanel, "Text_Reset");
    if (!finder.allFound()) {
        return false;
    }
    // Its title, back button and lowest rows stay whole on a short screen (a 20:9 phone).
    keepInView(m_pPanel);
    wireKeys();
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
    for (const Device& device : kDevices) {
        if (KeySetup* setup = m_pHost ? (m_pHost->*device.setup)() : nullptr) {
            setup->listen(nullptr);
        }
    }
}

void OptionsScene::wireKeys() {
    bool any = false;
    for (std::size_t index = 0; index < std::size(kDevices); ++index) {
        const Device& device = kDevices[index];
        KeySetup* setup = (m_pHost->*device.setup)();
        any = any || setup;
        for (const char* control : kKeyControls) {
            engine::ui::Widget* widget = box(m_pPanel, device, control);
            // A host without this set-up shows no boxes for it.
            widget->setVisible(setup != nullptr);
            widget->addTouchEventListener([this, index, control](engine::Ref*, TouchKind kind) {
                if (kind == TouchKind::Ended) {
                    listenFor(index, control);
                }
            });
        }
        auto* reset = dynamic_cast<engine::ui::Widget*>(m_pPanel->getChildByName(device.reset));
        reset->setVisible(setup != nullptr);
        reset->addTouchEventListener(
            [this, setup, noun = device.noun](engine::Ref*, TouchKind kind) {
                if (kind == TouchKind::Ended) {
                    AudioUtil::playSound("sound/button.mp3", false);
                    const std::string refused = setup->reset();
                    showKeys(refused.empty()
                                 ? std::string("The ") + noun + "s are back to their defaults"
                                 : refused,
                             refused.empty());
                }
            });
    }
    for (const char* control : kKeyControls) {
        m_pPanel->getChildByName(std::string("Text_Key_") + control)->setVisible(any);
    }
    for (const char* name : {"Text_Keys", "Text_Reset", "Text_KeysHelp"}) {
        m_pPanel->getChildByName(name)->setVisible(any);
    }
}

void OptionsScene::listenFor(std::size_t index, const char* control) {
    const Device& device = kDevices[index];
    AudioUtil::playSound("sound/button.mp3", false);
    KeySetup* setup = (m_pHost->*device.setup)();
    say(std::string("Press a ") + device.noun + " for " + control + " (" + setup->keyOf("back") +
            " cancels)",
        false);
    setup->listen([this, setup, control](const std::string& key) {
        if (key.empty()) {
            showKeys("");
            return;
        }
        const std::string refused = setup->bind(control, key);
        // In the refusals' words ("Space is already jump"), so the player sees it took.
        showKeys(refused.empty() ? setup->keyOf(control) + " is now " + control : refused,
                 refused.empty());
    });
    // The other device's keys give up the wait rather than act behind it.
    for (const Device& other : kDevices) {
        KeySetup* cancels = (m_pHost->*other.setup)();
        if (cancels && cancels != setup) {
            cancels->listen([this, setup](const std::string&) {
                setup->listen(nullptr);
                showKeys("");
            });
        }
    }
}

void OptionsScene::showKeys(const std::string& message, bool passing) {
    for (const Device& device : kDevices) {
        if (KeySetup* setup = (m_pHost->*device.setup)()) {
            for (const char* control : kKeyControls) {
                dynamic_cast<engine::ui::Text*>(
                    box(m_pPanel, device, control)->getChildByName("Text_Label"))
                    ->setString(setup->keyOf(control));
            }
            setup->listen(nullptr); // whatever the wait was, it is over
        }
    }
    say(message.empty() ? kKeysHelp : message, passing);
}

void OptionsScene::say(const std::string& line, bool passing) {
    m_pKeysMessage->stopAllActions(); // an earlier line's end must not cut this one short
    m_pKeysMessage->setString(line);
    if (passing) {
        engine::ui::Text* text = m_pKeysMessage; // the action dies with the text
        text->runAction(engine::Sequence::create(
            engine::DelayTime::create(kToldSeconds),
            engine::CallFunc::create([text] { text->setString(kKeysHelp); })));
    }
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
    showKeys("");
}

void OptionsScene::backCallBack(engine::Ref*, TouchKind kind) {
    if (kind != TouchKind::Ended) {
        return;
    }
    AudioUtil::playSound("sound/button.mp3", false);
    closeOverlay(); // may be the last reference: nothing of this object is used after it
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
    // Over the promoted-apps strip too, whose icons would otherwise lie over its lowest rows.
    opener->addChild(options, kOwnAdsZOrder + 1);
    return true;
}
