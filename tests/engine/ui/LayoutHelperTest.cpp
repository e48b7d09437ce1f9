/*
 * Checks how layout rules place and size child nodes when their parent changes size. Each test
 * loads a small panel tree from JSON, gives the root a new size and then calls LayoutHelper, since
 * the rules measure against the size the parent has at that moment. applyRules puts children
 * exactly where their rules say, while followResize moves them by the change in that place and so
 * keeps offsets added since loading.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/LayoutHelper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Panel.h"

using engine::Node;
using engine::Size;
using engine::Vec2;
using namespace engine::ui;

namespace {

class LayoutHelperTest : public uitest::UiTest {};

struct RuleCase {
    const char* what;
    const char* layout; // the "layout" entry of a 100 x 50 panel anchored as given
    Vec2 anchor;
    // An axis without a rule keeps the value from the file, such as x 400 or y 300.
    Vec2 position; // after the 960 x 540 parent became 720 x 600
    Size size;
    // Counts towards the space a panel takes up: at scale 2 the 100-wide panel pinned to the right
    // edge starts at 720 - 200 = 520.
    float scale = 1;
};

TEST_F(LayoutHelperTest, RulesPlaceChildrenAgainAfterAResize) {
    // Margins are measured from the panel's edges, not its anchor. With a centre anchor, right 20
    // gives x = 720 - 20 - 50 = 650 and top 10 gives y = 600 - 10 - 25 = 565. Stretching fills
    // what the margins leave: 720 - 10 - 30 = 680.
    const RuleCase cases[] = {
        {"no rules keep the file's place", R"({})", {0, 0}, {400, 300}, {100, 50}},
        {"left and bottom", R"({"left":20,"bottom":10})", {0, 0}, {20, 10}, {100, 50}},
        {"right and top, centre anchor",
         R"({"right":20,"top":10})",
         {0.5f, 0.5f},
         {650, 565},
         {100, 50}},
        {"right edge, scaled", R"({"right":0})", {0, 0}, {520, 300}, {100, 50}, 2},
        {"percent position",
         R"({"percentX":0.5,"percentY":0.25})",
         {0.5f, 0.5f},
         {360, 150},
         {100, 50}},
        {"pinned edge wins over percent",
         R"({"percentX":0.5,"left":5})",
         {0, 0},
         {5, 300},
         {100, 50}},
        {"percent size",
         R"({"percentWidth":0.5,"percentHeight":0.1})",
         {0, 0},
         {400, 300},
         {360, 60}},
        {"stretch between margins",
         R"({"left":10,"right":30,"stretchWidth":true})",
         {0, 0},
         {10, 300},
         {680, 50}},
        {"stretch both ways",
         R"({"left":0,"right":0,"top":0,"bottom":0,"stretchWidth":true,)"
         R"("stretchHeight":true})",
         {0.5f, 0.5f},
         {360, 300},
         {720, 600}},
        {"both pinned, no stretch: left places",
         R"({"left":10,"right":30})",
         {0, 0},
         {10, 300},
         {100, 50}},
    };
    for (const RuleCase& c : cases) {
        // The file states the old parent size of 960 x 540, so the values expected below can only
        // come from applying the rules again after the resize.
        const std::string json =
            R"({"root":{"type":"Panel","size":[960,540],"children":[{"type":"Panel","name":"P",)"
            R"("size":[100,50],"position":[400,300],"scale":)" +
            std::to_string(c.scale) + R"(,"anchor":[)" + std::to_string(c.anchor.x) + "," +
            std::to_string(c.anchor.y) + R"(],"layout":)" + c.layout + "}]}}";
        Node* root = LayoutReader::createNodeWithText(json, c.what);
        ASSERT_NE(root, nullptr) << c.what;
        root->setContentSize(Size(720, 600));
        LayoutHelper::applyRules(root);
        Node* child = root->getChildByName("P");
        EXPECT_EQ(child->position(), c.position) << c.what;
        EXPECT_EQ(child->contentSize(), c.size) << c.what;
    }
}

TEST_F(LayoutHelperTest, TheFileIsPlacedByItsRulesAndResizedChildrenPlaceTheirOwn) {
    // A bar stretched across its parent holds a button pinned to the bar's right end.
    Node* root = LayoutReader::createNodeWithText(R"({"root":{"type":"Panel","size":[960,540],
      "children":[{"type":"Panel","name":"Bar","size":[1,80],"position":[0,0],
        "layout":{"left":0,"right":0,"bottom":0,"stretchWidth":true},
        "children":[{"type":"Panel","name":"End","size":[40,40],"position":[0,0],
                     "layout":{"right":10,"bottom":20}}]}]}})",
                                                  "bar");
    ASSERT_NE(root, nullptr);
    Node* bar = root->getChildByName("Bar");
    Node* end = bar->getChildByName("End");
    // Loading placed both by their rules for the sizes in the file.
    EXPECT_EQ(bar->contentSize(), Size(960, 80));
    // The button's right margin is taken from the stretched bar, not from the width of 1 in the
    // file: 960 - 10 - 40 = 910.
    EXPECT_EQ(end->position(), Vec2(910, 20));

    root->setContentSize(Size(720, 540));
    // Only the root is passed in, yet the button must move as well, because its parent bar changes
    // width: 720 - 10 - 40 = 670.
    LayoutHelper::applyRules(root);
    EXPECT_EQ(bar->contentSize(), Size(720, 80));
    EXPECT_EQ(end->position(), Vec2(670, 20));
}

TEST_F(LayoutHelperTest, FollowingAResizeKeepsWhatActionsMoved) {
    // A title hanging above the top that an action dropped 200, a bottom bar of half the
    // width holding a button pinned to its right end, and a node without rules.
    Node* root = LayoutReader::createNodeWithText(R"({"root":{"type":"Panel","size":[960,540],
      "children":[
        {"type":"Panel","name":"Title","size":[200,100],"position":[480,640],"anchor":[0.5,0.5],
         "layout":{"percentX":0.5,"top":-150}},
        {"type":"Panel","name":"Bar","size":[480,80],"position":[0,0],
         "layout":{"left":0,"bottom":0,"percentWidth":0.5},
         "children":[{"type":"Panel","name":"End","size":[40,40],"position":[430,20],
                      "layout":{"right":10,"bottom":20}}]},
        {"type":"Panel","name":"Free","size":[10,10],"position":[300,300]}]}})",
                                                  "follow");
    ASSERT_NE(root, nullptr);
    Node* title = root->getChildByName("Title");
    Node* end = root->getChildByName("Bar")->getChildByName("End");
    // Stands in for a running action: the title leaves its ruled place at y 540 + 150 - 50 = 640
    // and the button leaves x 430. Neither offset is known to the rules.
    title->setPosition(title->position() + Vec2(0, -200));
    end->setPosition(end->position() + Vec2(-5, 0));

    root->setContentSize(Size(720, 600));
    // The root already has its new size, so the old one must be passed in to work out where each
    // child's place was before.
    LayoutHelper::followResize(root, Size(960, 540));
    // The ruled place is now (360, 600 + 150 - 50 = 700), and the earlier drop of 200 leaves the
    // title at 500.
    EXPECT_EQ(title->position(), Vec2(360, 500)) << "its place moved 60 up, it stays 200 below";
    EXPECT_EQ(root->getChildByName("Bar")->contentSize(), Size(360, 80));
    // The bar went from 480 to 360 wide, so the ruled x went from 430 to 310, and the offset of -5
    // gives 305.
    EXPECT_EQ(end->position(), Vec2(305, 20)) << "pinned to the narrower bar, 5 off its place";
    // Without rules there is no place to follow, so the node stays where the file put it.
    EXPECT_EQ(root->getChildByName("Free")->position(), Vec2(300, 300));
}

} // namespace
