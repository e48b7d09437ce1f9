#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <string>
#include <utility>
#include <vector>

// The base of every screen: a layer that records the view's sizes when it is created and
// can hang a layout file under itself, fitting the layout's "Panel_Menu" to the visible area.
//
// A full screen has `static T* create()` (engine::create<T>()) and a scene wrapper
// (wrapInScene<T>()); an overlay is made by its opener with engine::create and added to the
// opener at z-order 1, and closes with closeOverlay().
class BaseScene : public engine::Layer {
public:
    // Stores the visible size and the window size of the view.
    bool init() override;
    // The window changed size: the sizes are read again, "Panel_Menu" takes the new visible
    // size (its children follow their rules, keeping any offset an action gave them) and the
    // strip goes back to its place, as if the screen had been made at this size.
    void viewResized() override;

    // Loads the layout, adds its root under this layer and fits "Panel_Menu" to the visible
    // size, re-placing the panel's children by their rules. A layout that cannot be loaded
    // is logged by the reader and leaves m_pRootNode null.
    void initWithFile(const std::string& path);

    // The promoted-apps strip (BaseSceneOwnAds.cpp): one animated icon per app of the saved
    // "ad.json" whose icon file is in the writable directory, at its own size up to
    // OwnAdsLayout::kLargestIcon, in a menu at z-order 10 centred on the visible area's
    // middle, 50 above its bottom (y 50 at 16:9) or lower, so that it shows whole at any
    // aspect and covers no button, or hidden where that leaves it too small (see
    // placeOwnAds); the banner is hidden while it shows and requested when there is nothing
    // to show or "ad_version" is -1.
    void addOwnAds();

    engine::Size m_visibleSize;
    engine::Size m_winSize;
    engine::Node* m_pRootNode;
    engine::Node* m_pPanelMenu;

protected:
    // Name of the strip's menu among this layer's children.
    static constexpr const char* kOwnAdsName = "OwnAds";
    // The strip's z-order, above the rate dialog at 1; a panel that covers the whole screen
    // (the options) goes above it.
    static constexpr int kOwnAdsZOrder = 10;

    BaseScene();
    ~BaseScene() override;

    // Puts the strip's menu in the middle of the visible area, at most 50 above its bottom,
    // scaled down when its row is wider than the room OwnAdsLayout leaves at this width or
    // when its icons, animations at their peak, would pass the visible bottom or reach the
    // lowest shown button above the row, the screen's own or an open dialog's; hidden while
    // that would scale it below OwnAdsLayout::kSmallestScale.
    void placeOwnAds(engine::Node* strip) const;
    // Places the strip, if this screen shows one, for the screen as it stands now.
    void placeOwnAdsAgain() const;
    // Closes this screen laid over another (a dialog, the options): the screen beneath places
    // its strip again, which gives up room to the dialog's buttons only while it is open.
    void closeOverlay();
    // The lowest bottom edge, in this layer's space, of the shown buttons of this screen's
    // panel and of the dialogs open on it that reach above `above` and stand across
    // [left, right]; `lowest` when none is lower.
    float lowestButtonOver(float left, float right, float above, float lowest) const;

    // Keeps `box`, a dialog's box on "Panel_Menu", whole inside the visible area together
    // with the children that stand out of it: at its layout's scale where there is room,
    // smaller on a screen too short or narrow for it; now and after every resize.
    void keepInView(engine::Node* box);

    // A new scene holding a new screen as its only child (an empty scene if the screen fails).
    template <typename T> static engine::Scene* wrapInScene() {
        engine::Scene* scene = engine::Scene::create();
        if (T* screen = T::create()) {
            scene->addChild(screen);
        }
        return scene;
    }

private:
    // Each box keepInView holds, with the scale its layout gave it.
    std::vector<std::pair<engine::Node*, float>> m_boxesInView;
};
