/*
 * Sends made-up touches through the director's event dispatcher to menus in a running scene and
 * checks which items react. Item callbacks append their icon's name to taps, so its contents and
 * order show what was hit. Touch points are world coordinates worked out from the strip's layout,
 * in which the icons are centred at x 380, 460 and 560.
 */
#include "SceneFixture.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"

using namespace engine;
using scenetest::SceneTest;

class Menus : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        for (const char* icon : {"icon40.png", "icon60.png", "icon80.png"}) {
            write(std::string("ads/") + icon);
        }
        scene_ = Scene::create();
        Director::instance().runWithScene(scene_);
    }
    MenuItemImage* item(const std::string& icon) {
        // Full paths, as the promoted-apps strip passes them.
        const std::string path = root_ + "/ads/" + icon;
        // The icon name is captured by value, since the callback runs long after the parameter is
        // gone.
        return MenuItemImage::create(path, path,
                                     [this, icon](MenuItemImage*) { taps.push_back(icon); });
    }
    // The strip: three icons, 30 apart, centred at (480, 50).
    Menu* strip() {
        Menu* menu = Menu::create(item("icon40.png"), item("icon60.png"), item("icon80.png"));
        menu->setPosition(480, 50);
        menu->alignItemsHorizontallyWithPadding(30);
        scene_->addChild(menu, 10);
        return menu;
    }
    void touch(TouchKind kind, Vec2 at, int id = 1) {
        Director::instance().eventDispatcher()->dispatchTouch(kind, id, at);
    }
    // Both touches carry the same default id, so the dispatcher sees them as one finger going down
    // and up.
    void tap(Vec2 at) {
        touch(TouchKind::Began, at);
        touch(TouchKind::Ended, at);
    }

    Scene* scene_ = nullptr;
    std::vector<std::string> taps;
};

TEST_F(Menus, ItemsLineUpCentredOnTheMenu) {
    Menu* menu = strip();
    // Widths 40 + 60 + 80 and two gaps of 30: 240 wide, from x -120 to 120.
    ASSERT_EQ(menu->children().size(), 3u);
    // The first item spans -120 to -80, the second -50 to 10 and the third 40 to 120, and each
    // position is the middle of its span.
    EXPECT_EQ(menu->children()[0]->position(), Vec2(-100, 0));
    EXPECT_EQ(menu->children()[1]->position(), Vec2(-20, 0));
    EXPECT_EQ(menu->children()[2]->position(), Vec2(80, 0));
    // The item's upper right corner: 480 + 80 + 40 = 600 across and 50 + 25 = 75 up.
    EXPECT_EQ(menu->children()[2]->convertToWorldSpace(Vec2(80, 50)), Vec2(600, 75));
    // Anchors other than the centre still give the same boxes.
    menu->children()[0]->setAnchorPoint(Vec2(0, 0));
    menu->alignItemsHorizontallyWithPadding(30);
    EXPECT_EQ(menu->children()[0]->boundingBox(), Rect(-120, -15, 40, 30));
}

TEST_F(Menus, ATapIsABeganAndEndedOnTheSameItem) {
    strip();
    tap(Vec2(380, 50));
    tap(Vec2(560 + 39, 50 + 24)); // inside the corner of the last icon
    EXPECT_EQ(taps, (std::vector<std::string>{"icon40.png", "icon80.png"}));
    taps.clear();
    touch(TouchKind::Began, Vec2(380, 50));
    touch(TouchKind::Ended, Vec2(460, 50)); // slid onto a neighbour
    // The first icon ends at x 400 and the second begins at 430, so 415 hits neither.
    tap(Vec2(415, 50));                     // in the gap
    touch(TouchKind::Began, Vec2(460, 50));
    touch(TouchKind::Cancelled, Vec2(460, 50));
    EXPECT_TRUE(taps.empty());
}

TEST_F(Menus, AHeldItemShowsPressedUntilTheTouchLeavesIt) {
    // A separate pressed image is needed here, because the strip's items use one path for both
    // states and their texture could not show the change.
    write("ads/icon40_on.png");
    renderer.imageSizes["icon40_on.png"] = {40, 30};
    const std::string normal = root_ + "/ads/icon40.png";
    MenuItemImage* button =
        MenuItemImage::create(normal, root_ + "/ads/icon40_on.png", [](MenuItemImage*) {});
    ASSERT_NE(button, nullptr);
    Menu* menu = Menu::create(button);
    scene_->addChild(menu);
    Texture* rest = button->texture();
    touch(TouchKind::Began, Vec2(0, 0));
    EXPECT_TRUE(button->isSelected());
    EXPECT_NE(button->texture(), rest);
    touch(TouchKind::Moved, Vec2(200, 0));
    EXPECT_FALSE(button->isSelected());
    // Coming back onto the item presses it again: leaving it suspends the press without ending the
    // touch.
    touch(TouchKind::Moved, Vec2(5, 5));
    EXPECT_TRUE(button->isSelected());
    touch(TouchKind::Ended, Vec2(5, 5));
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(button->texture(), rest);
}

TEST_F(Menus, TouchesOffTheItemsReachWhatLiesBehind) {
    strip();
    int behind = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++behind;
        // Declining the touch means that only its beginning is counted, so one tap adds exactly
        // one.
        return false;
    };
    Director::instance().eventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    tap(Vec2(380, 50));  // swallowed by the menu
    tap(Vec2(380, 300)); // nothing there
    EXPECT_EQ(behind, 1);
}

TEST_F(Menus, HiddenOrDisabledItemsAndMenusIgnoreTaps) {
    Menu* menu = strip();
    menu->children()[0]->setVisible(false);
    static_cast<MenuItemImage*>(menu->children()[1])->setEnabled(false);
    tap(Vec2(380, 50));
    tap(Vec2(460, 50));
    tap(Vec2(560, 50));
    EXPECT_EQ(taps, std::vector<std::string>{"icon80.png"});
    // Hiding an ancestor blocks the items as well, although the last icon and its menu are still
    // visible in themselves.
    scene_->setVisible(false);
    tap(Vec2(560, 50));
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(Menus, ACallbackMayRemoveTheMenu) {
    Menu* menu = Menu::create();
    const std::string path = root_ + "/ads/icon40.png";
    menu->addChild(MenuItemImage::create(path, path, [&](MenuItemImage*) {
        taps.push_back("gone");
        menu->removeFromParent();
    }));
    scene_->addChild(menu);
    // With the pool's reference gone, removing the menu inside its own callback gives up the
    // scene's last hold on it while the touch is still being handled. Without the drain the pool
    // would keep it alive and hide a use after release.
    AutoreleasePool::instance().drain(); // the scene holds the only reference now
    tap(Vec2(0, 0));
    tap(Vec2(0, 0));
    EXPECT_EQ(taps, std::vector<std::string>{"gone"});
}

TEST_F(Menus, AnItemNeedsItsImages) {
    // A missing image gives a null item and a log line, so callers have to check the result before
    // adding it to a menu.
    EXPECT_EQ(MenuItemImage::create(root_ + "/ads/none.png", "", nullptr), nullptr);
    EXPECT_TRUE(logged("none.png"));
}
