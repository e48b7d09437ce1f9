// The game's real layouts and sprite sheets against what the code looks up, and each
// screen checked on the shapes of screen it must work on. With BERRY_SCREENSHOT_DIR set,
// every screen is also saved there as a PNG (docs/screens/ holds the committed ones).
#include "game/app/BaseScene.h"

#include "engine/backend/SoftwareRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/core/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// A layout named in widgetUses has to be listed here as well: roots[...] would otherwise add an
// empty entry, and the lookup of the parent would fail.
const char* const kScreens[] = {"res/MainScene.csb", "res/GameScene.csb", "res/OverScene.csb",
                                "res/ExitScene.csb", "res/RateScene.csb"};

// Every frame name the game's code asks for ("%d" patterns with their counts).
struct FrameUse {
    const char* pattern;
    int count; // 0: a plain name
};
const FrameUse kFrames[] = {
    {"run%d.png", 4},    {"mouse%d.png", 6},  {"crab%d.png", 9},        {"bird%d.png", 8},
    {"spikey%d.png", 8}, {"water%d.png", 5},  {"glod_block%d.png", 10}, {"strawberry%d.png", 24},
    {"star%d.png", 4},   {"jump1.png", 0},    {"jump2.png", 0},         {"dead.png", 0},
    {"crabdead.png", 0}, {"heart.png", 0},    {"block.png", 0},         {"block_debris%d.png", 4},
    {"star.png", 0},     {"sound_on.png", 0}, {"sound_off.png", 0},
};

// AnyNode asks only that the name exists; neither the type nor the touch flag is checked for it.
enum class Kind { Button, Image, Text, Widget, AnyNode };

// A widget the code finds by name under its parent (parents as a path from the root).
struct WidgetUse {
    std::string file;
    // Empty means that the widget hangs directly under the root of the layout.
    std::vector<std::string> parent;
    std::string name;
    Kind kind;
    // The flag must match exactly, so a label that takes touches fails just as a button that does
    // not.
    bool touchEnabled;
};

// Lists the expected widgets in two steps: single ones as a table, then repeated ones from loops.
// Names such as Button_Menu occur under several panels, so an entry is identified by its file and
// path together with its name.
std::vector<WidgetUse> widgetUses() {
    const std::vector<std::string> menu{"Panel_Menu"};
    std::vector<WidgetUse> uses = {
        {"res/MainScene.csb", {}, "Panel_Menu", Kind::Widget, false},
        {"res/MainScene.csb", menu, "Button_Play", Kind::Button, true},
        {"res/MainScene.csb", menu, "Button_Sound", Kind::Button, true},
        {"res/MainScene.csb", menu, "Button_Rate", Kind::Button, true},
        {"res/MainScene.csb", menu, "Sprite_Title", Kind::AnyNode, false},
        {"res/MainScene.csb", menu, "Panel_SelectLevel", Kind::Widget, false},
        {"res/MainScene.csb", menu, "Button_Back", Kind::Button, true},
        {"res/GameScene.csb", {}, "Panel_Menu", Kind::Widget, false},
        {"res/GameScene.csb", menu, "Button_Pause", Kind::Button, true},
        {"res/GameScene.csb", menu, "Button_Left", Kind::Button, true},
        {"res/GameScene.csb", menu, "Button_Right", Kind::Button, true},
        {"res/GameScene.csb", menu, "Button_Jump", Kind::Button, true},
        {"res/GameScene.csb", menu, "Text_Live", Kind::Text, false},
        {"res/GameScene.csb", menu, "Text_Level", Kind::Text, false},
        {"res/OverScene.csb", {}, "Panel_Menu", Kind::Widget, true},
        {"res/OverScene.csb", menu, "Panel_Failed", Kind::Widget, false},
        {"res/OverScene.csb", menu, "Panel_Complete", Kind::Widget, false},
        {"res/OverScene.csb", menu, "Panel_Pause", Kind::Widget, false},
        {"res/OverScene.csb", {"Panel_Menu", "Panel_Complete"}, "Button_Next", Kind::Button, true},
        {"res/OverScene.csb", {"Panel_Menu", "Panel_Pause"}, "Button_Resume", Kind::Button, true},
    };
    // Each level adds six entries: the tile, its lock, three stars and its number. Ten levels make
    // 60.
    for (int level = 1; level <= 10; ++level) {
        const std::vector<std::string> select{"Panel_Menu", "Panel_SelectLevel"};
        const std::string name = "Panel_Level" + std::to_string(level);
        std::vector<std::string> tile = select;
        tile.push_back(name);
        // The tile is what takes the tap; the images and the text inside it must leave touches
        // alone.
        uses.push_back({"res/MainScene.csb", select, name, Kind::Widget, true});
        for (const char* image : {"Image_Lock", "Image_Star1", "Image_Star2", "Image_Star3"}) {
            uses.push_back({"res/MainScene.csb", tile, image, Kind::Image, false});
        }
        uses.push_back({"res/MainScene.csb", tile, "Text_Level", Kind::Text, false});
    }
    for (const char* star : {"Image_Star1", "Image_Star2", "Image_Star3"}) {
        uses.push_back(
            {"res/OverScene.csb", {"Panel_Menu", "Panel_Complete"}, star, Kind::Image, false});
    }
    // Each of the three panels has its own pair of these buttons, six entries in all.
    for (const char* panel : {"Panel_Complete", "Panel_Failed", "Panel_Pause"}) {
        for (const char* name : {"Button_Menu", "Button_Restart"}) {
            uses.push_back({"res/OverScene.csb", {"Panel_Menu", panel}, name, Kind::Button, true});
        }
    }
    const std::vector<std::string> message{"Panel_Menu", "Panel_Message"};
    for (const char* file : {"res/ExitScene.csb", "res/RateScene.csb"}) {
        // Here the full panel takes touches itself, as in OverScene and unlike in MainScene and
        // GameScene.
        uses.push_back({file, {}, "Panel_Menu", Kind::Widget, true});
        uses.push_back({file, menu, "Panel_Message", Kind::Widget, false});
        uses.push_back({file, message, "Button_Close", Kind::Button, true});
    }
    uses.push_back({"res/ExitScene.csb", message, "Button_Yes", Kind::Button, true});
    uses.push_back({"res/ExitScene.csb", message, "Button_No", Kind::Button, true});
    uses.push_back({"res/RateScene.csb", message, "Button_Rate", Kind::Button, true});
    return uses;
}
} // namespace

namespace {

// A BaseScene without any screen's own code. Layouts load and fit as they do in the game, and the
// changes a real screen would make come from Face::setUp.
class ScreenProbe : public BaseScene {
public:
    static ScreenProbe* create() { return engine::create<ScreenProbe>(); }
};

// Walks down one name per step. A missing step turns the result into null and the remaining names
// are skipped over, while an empty path gives root itself.
Node* childAt(Node* root, const std::vector<std::string>& path) {
    Node* node = root;
    for (const std::string& name : path) {
        node = node ? node->getChildByName(name) : nullptr;
    }
    return node;
}

// A node shows only if it and each of its ancestors are visible, so a visible button inside a
// hidden panel counts as hidden.
bool shownInTree(const Node* node) {
    for (; node; node = node->parent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// Converts two opposite corners and sorts them, so a mirrored node still gets a positive size: x
// 10 and -70 become a box from -70 with width 80. Two corners are enough as long as the node is
// not rotated.
Rect worldBox(const Node* node) {
    const Vec2 a = node->convertToWorldSpace(Vec2(0, 0));
    const Vec2 b =
        node->convertToWorldSpace(Vec2(node->contentSize().width, node->contentSize().height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Starts at the parent of b, so a node is not its own ancestor.
bool isAncestor(const Node* a, const Node* b) {
    for (const Node* n = b->parent(); n; n = n->parent()) {
        if (n == a) {
            return true;
        }
    }
    return false;
}

// The real assets (and the staged font) on an off-screen renderer.
class LayoutFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::instance().reset();
        // The roots are set before useOutput, so the layouts and images can be found as soon as a
        // test loads one.
        engine::FileUtils::instance().setAssetRoots(
            {std::string(BERRY_SOURCE_DIR) + "/assets", BERRY_STAGED_ASSET_DIR});
        engine::FileUtils::instance().setSearchPaths({"res"});
        useOutput(Size(960, 540));
    }
    void TearDown() override {
        engine::Director::instance().reset();
        engine::SpriteFrameCache::instance().removeAll();
        engine::TextureCache::instance().removeAllTextures();
        engine::AutoreleasePool::instance().drain();
        // The Director was given a plain pointer to this renderer, so it is reset, and the caches
        // are emptied, before the renderer is destroyed.
        renderer_.reset();
        engine::FileUtils::instance().setAssetRoots({});
        engine::FileUtils::instance().setSearchPaths({});
    }
    // A fresh Director on a window of this many pixels.
    void useOutput(Size frame) {
        // A test may call this many times. The old scene, frames and textures go first, because
        // assigning renderer_ below destroys the renderer they were used with.
        engine::Director::instance().reset();
        engine::SpriteFrameCache::instance().removeAll();
        engine::TextureCache::instance().removeAllTextures();
        engine::AutoreleasePool::instance().drain();
        renderer_ = engine::SoftwareRenderer::create(static_cast<int>(frame.width),
                                                     static_cast<int>(frame.height));
        ASSERT_NE(renderer_, nullptr);
        engine::Director::instance().setRenderer(renderer_.get());
        engine::View* view = engine::View::create("layouts", frame);
        // NoBorder scales by the larger of the two ratios, so the design area fills the window and
        // the surplus on one side is cut off. At 1260 x 540 the scale is 1260 / 960 = 1.3125, and
        // 540 / 1.3125 leaves about 411 of the 540 units of height.
        view->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::NoBorder);
        engine::Director::instance().setView(view);
    }

    std::unique_ptr<engine::SoftwareRenderer> renderer_;
};

TEST_F(LayoutFilesTest, EveryFrameTheCodeAsksForIsInTheSheetsEachScreenRegisters) {
    // The menu registers the sheets for the whole game; a level started directly has its own.
    for (const char* file : {"res/MainScene.csb", "res/GameScene.csb"}) {
        // Without this the second layout could pass on frames that the first one registered.
        engine::SpriteFrameCache::instance().removeAll();
        // The node is not kept; the layout is loaded here for the sprite sheets it registers on
        // the way.
        ASSERT_NE(engine::ui::LayoutReader::createNodeWithFile(file), nullptr) << file;
        for (const FrameUse& use : kFrames) {
            // A plain name (count 0) runs once with n = 0, and a pattern runs from 1 to count:
            // "run%d.png" with 4 asks for run1.png to run4.png.
            for (int n = use.count ? 1 : 0; n <= use.count; ++n) {
                char name[100];
                // For a name without %d the extra argument is ignored, so both sorts can share
                // this call.
                std::snprintf(name, sizeof name, use.pattern, n);
                EXPECT_NE(engine::SpriteFrameCache::instance().getSpriteFrameByName(name), nullptr)
                    << file << ": " << name;
            }
        }
    }
    // The HUD star images: the fill arithmetic needs 50 x 46.
    for (const char* file : {"res/star.png", "res/star_grey.png"}) {
        engine::Texture* texture = engine::TextureCache::instance().addImage(file);
        ASSERT_NE(texture, nullptr) << file;
        EXPECT_EQ(texture->width(), 50) << file;
        EXPECT_EQ(texture->height(), 46) << file;
    }
}

TEST_F(LayoutFilesTest, EveryWidgetIsWhereTheCodeLooksForIt) {
    // The RefPtr keeps each tree alive while the table is checked, and each file is loaded just
    // once.
    std::map<std::string, engine::RefPtr<Node>> roots;
    for (const char* file : kScreens) {
        roots[file] = engine::ui::LayoutReader::createNodeWithFile(file);
        ASSERT_TRUE(roots[file]) << file;
    }
    for (const WidgetUse& use : widgetUses()) {
        Node* parent = childAt(roots[use.file].get(), use.parent);
        // Checked apart from the widget, so the message tells a missing parent from a missing
        // child.
        ASSERT_NE(parent, nullptr) << use.file << ": parent of " << use.name;
        Node* node = parent->getChildByName(use.name);
        ASSERT_NE(node, nullptr) << use.file << ": " << use.name;
        // Stays null for a node that is no widget, which is allowed for AnyNode alone; the other
        // kinds are stopped by the ASSERT further down.
        auto* widget = dynamic_cast<engine::ui::Widget*>(node);
        switch (use.kind) {
        case Kind::Button:
            EXPECT_NE(dynamic_cast<engine::ui::Button*>(node), nullptr) << use.name;
            break;
        case Kind::Image:
            EXPECT_NE(dynamic_cast<engine::ui::ImageView*>(node), nullptr) << use.name;
            break;
        case Kind::Text:
            EXPECT_NE(dynamic_cast<engine::ui::Text*>(node), nullptr) << use.name;
            break;
        case Kind::Widget:
            EXPECT_NE(widget, nullptr) << use.name;
            break;
        case Kind::AnyNode:
            break;
        }
        // A plain node such as Sprite_Title need not be a widget, so it has no touch flag to
        // compare.
        if (use.kind != Kind::AnyNode) {
            ASSERT_NE(widget, nullptr) << use.name;
            EXPECT_EQ(widget->isTouchEnabled(), use.touchEnabled) << use.file << ": " << use.name;
        }
    }
}

// One look of a screen: its layout over an optional screen below, changed the way the
// screen's code changes it before the player sees it.
struct Face {
    // Goes into the failure messages and the name of the screenshot file.
    const char* name;
    const char* file;
    const char* below; // the screen an overlay opens over, or nullptr
    // Runs after the layout has loaded and been fitted, and before the positions are checked, so
    // it may move, show and hide nodes.
    std::function<void(BaseScene*)> setUp;
};

// The path starts at Panel_Menu, unlike the parent paths in WidgetUse, which start at the root. It
// must not be empty, since the message uses its last name.
void show(BaseScene* screen, const std::vector<std::string>& path, bool visible) {
    Node* node = childAt(screen->m_pPanelMenu, path);
    // Leaves the helper early, so a wrong path is reported instead of being followed through a
    // null pointer.
    ASSERT_NE(node, nullptr) << path.back();
    node->setVisible(visible);
}

// The caller must pass an image view, as the cast does not check it. The star comes from the
// registered sheets (TextureSource::Frame), so the layout that registers them has to be loaded
// first.
void light(Node* image) {
    static_cast<engine::ui::ImageView*>(image)->loadTexture("star.png",
                                                            engine::ui::TextureSource::Frame);
}

constexpr const char* kMain = "res/MainScene.csb";
constexpr const char* kGame = "res/GameScene.csb";
constexpr const char* kOver = "res/OverScene.csb";

// Each entry is one state the player can meet, and one layout may appear several times: MainScene
// as menu and as level choice, OverScene once for each of its three panels.
std::vector<Face> faces() {
    return {
        {"main-menu", kMain, nullptr,
         [](BaseScene* s) {
             // Where the title comes to rest after its drop.
             Node* title = s->m_pPanelMenu->getChildByName("Sprite_Title");
             // The y axis points up, so taking 200 away moves the title down into place.
             title->setPosition(title->position() - Vec2(0, 200));
         }},
        {"main-levels", kMain, nullptr,
         [](BaseScene* s) {
             // These three give way to the level choice; left visible, they would still be part of
             // the checks.
             for (const char* name : {"Button_Play", "Sprite_Title", "Button_Rate"}) {
                 show(s, {name}, false);
             }
             show(s, {"Panel_SelectLevel"}, true);
             show(s, {"Button_Back"}, true);
             // Levels 1-3 open with 3, 2 and 1 stars, the rest locked.
             for (int level = 1; level <= 10; ++level) {
                 Node* tile = childAt(s->m_pPanelMenu,
                                      {"Panel_SelectLevel", "Panel_Level" + std::to_string(level)});
                 const bool locked = level > 3;
                 tile->getChildByName("Image_Lock")->setVisible(locked);
                 tile->getChildByName("Text_Level")->setVisible(!locked);
                 for (int star = 1; star <= 3; ++star) {
                     Node* image = tile->getChildByName("Image_Star" + std::to_string(star));
                     // Open levels show all three stars, with the unearned ones left in the look
                     // the layout gives them.
                     image->setVisible(!locked);
                     // Level 1 lights stars 1 to 3, level 2 lights two and level 3 one. From level
                     // 4 on the limit is 0 or less, so a locked level lights none.
                     if (star <= 4 - level) {
                         light(image);
                     }
                 }
             }
         }},
        {"game", kGame, nullptr, [](BaseScene*) {}},
        {"over-complete", kOver, kGame,
         [](BaseScene* s) {
             show(s, {"Panel_Complete"}, true);
             // Two lit stars and one unlit put both looks into the same picture.
             light(childAt(s->m_pPanelMenu, {"Panel_Complete", "Image_Star1"}));
             light(childAt(s->m_pPanelMenu, {"Panel_Complete", "Image_Star2"}));
         }},
        {"over-failed", kOver, kGame, [](BaseScene* s) { show(s, {"Panel_Failed"}, true); }},
        {"over-pause", kOver, kGame, [](BaseScene* s) { show(s, {"Panel_Pause"}, true); }},
        {"exit", "res/ExitScene.csb", kMain, [](BaseScene*) {}},
        {"rate", "res/RateScene.csb", kGame, [](BaseScene*) {}},
    };
}

// The level screen's HUD stars as its set-up adds them (grey ones, nothing filled yet).
void addHudStars(BaseScene* screen) {
    // The offsets are -70, 0 and 70 from the middle. At a visible width of 960 the stars start at
    // x 410, 480 and 550; the anchor set below makes these their left edges, so images 50 wide
    // stand 20 apart.
    for (int i = 1; i <= 3; ++i) {
        engine::Sprite* star = engine::Sprite::create("res/star_grey.png");
        star->setPosition(screen->m_visibleSize.width / 2 + 70 * (i - 2),
                          screen->m_visibleSize.height - 60);
        star->setAnchorPoint(Vec2(0, 0));
        // Order 1 draws the stars above the panel's children of order 0.
        screen->m_pPanelMenu->addChild(star, 1);
    }
}

struct Shape {
    const char* name;
    // The window in pixels, not in design units.
    Size frame;
};

TEST_F(LayoutFilesTest, EveryScreenShowsAllItsWidgetsOnEveryShapeOfScreen) {
    // Null when the variable is not set; the checks then run without writing pictures.
    const char* shotDir = std::getenv("BERRY_SCREENSHOT_DIR");
    // These show, in design units, the full 960 x 540, then 720 x 540 with the sides cut, then
    // about 960 x 411 with top and bottom cut. Between them a layout is tried at its full size and
    // narrowed in each direction.
    const Shape shapes[] = {
        {"960x540", Size(960, 540)}, {"1024x768", Size(1024, 768)}, {"21x9", Size(1260, 540)}};
    for (const Shape& shape : shapes) {
        for (const Face& face : faces()) {
            const std::string what = std::string(face.name) + " at " + shape.name;
            // Starts from a new Director and empty caches, so no face depends on what an earlier
            // one loaded.
            useOutput(shape.frame);
            engine::Scene* scene = engine::Scene::create();
            engine::Director::instance().runWithScene(scene);
            // The lower screen is there for the picture. The checks walk just the upper screen's
            // panel, so its widgets are neither measured nor compared with those of the overlay.
            if (face.below) {
                ScreenProbe* below = ScreenProbe::create();
                below->initWithFile(face.below);
                ASSERT_NE(below->m_pPanelMenu, nullptr) << what;
                if (std::string(face.below) == kGame) {
                    addHudStars(below);
                }
                scene->addChild(below);
            }
            ScreenProbe* screen = ScreenProbe::create();
            screen->initWithFile(face.file);
            ASSERT_NE(screen->m_pPanelMenu, nullptr) << what;
            // Needs the loaded panel, so it comes after initWithFile and the ASSERT on
            // m_pPanelMenu.
            face.setUp(screen);
            if (std::string(face.file) == kGame) {
                addHudStars(screen);
            }
            // Order 1 puts the overlay above the lower screen, which was added without an order of
            // its own.
            scene->addChild(screen, 1);

            // In design units, the same as worldBox: for 1024 x 768 it runs from x 120 to 840.
            const Rect visible = engine::Director::instance().view()->visibleRect();
            std::vector<engine::ui::Widget*> touchable;
            // One walk does two jobs: it checks the box of each shown node and collects the
            // widgets that take touches for the overlap check below.
            screen->m_pPanelMenu->forEachInDrawOrder([&](Node* node) {
                // Named nodes only: the unnamed ones are widgets' own image sprites (inside their
                // widget's box) and the HUD stars the level screen places itself.
                if (node->name().empty() || !shownInTree(node) || node->contentSize().width <= 0 ||
                    !(dynamic_cast<engine::ui::Widget*>(node) ||
                      dynamic_cast<engine::Sprite*>(node))) {
                    return;
                }
                const Rect box = worldBox(node);
                // Half a unit of slack absorbs rounding, as the visible height at 21x9 is not a
                // whole number.
                EXPECT_TRUE(
                    box.minX() >= visible.minX() - 0.5f && box.maxX() <= visible.maxX() + 0.5f &&
                    box.minY() >= visible.minY() - 0.5f && box.maxY() <= visible.maxY() + 0.5f)
                    << what << ": " << node->name() << " at (" << box.minX() << ", " << box.minY()
                    << ") " << box.size.width << "x" << box.size.height << " leaves ("
                    << visible.minX() << ", " << visible.minY() << ") " << visible.size.width << "x"
                    << visible.size.height;
                auto* widget = dynamic_cast<engine::ui::Widget*>(node);
                if (widget && widget->isTouchEnabled()) {
                    // Hidden nodes have already returned above, so buttons of a hidden panel
                    // cannot count as overlapping those of the shown one.
                    touchable.push_back(widget);
                }
            });
            // Two things to tap must not overlap, or a tap could reach the wrong one.
            for (std::size_t i = 0; i < touchable.size(); ++i) {
                // Starting at i + 1 compares each pair once and no widget with itself.
                for (std::size_t j = i + 1; j < touchable.size(); ++j) {
                    const Rect a = worldBox(touchable[i]);
                    const Rect b = worldBox(touchable[j]);
                    // The comparisons are strict, so boxes that merely share an edge pass: x 0 to
                    // 80 beside 80 to 160 is no overlap.
                    const bool overlap = a.minX() < b.maxX() && b.minX() < a.maxX() &&
                                         a.minY() < b.maxY() && b.minY() < a.maxY();
                    // A button inside a panel that takes touches lies over it by design, so pairs
                    // of parent and descendant are left out.
                    if (!isAncestor(touchable[i], touchable[j]) &&
                        !isAncestor(touchable[j], touchable[i])) {
                        EXPECT_FALSE(overlap) << what << ": " << touchable[i]->name() << " and "
                                              << touchable[j]->name();
                    }
                }
            }
            if (shotDir) {
                // Nothing has been drawn until now, so one step of the main loop renders the scene
                // before it is saved.
                engine::Director::instance().mainLoop(1.0f / 60);
                // Face and shape together keep the names apart, for example
                // over-pause-1024x768.png.
                const std::string png =
                    std::string(shotDir) + "/" + face.name + "-" + shape.name + ".png";
                EXPECT_TRUE(renderer_->savePng(png)) << png;
            }
        }
    }
}

} // namespace
