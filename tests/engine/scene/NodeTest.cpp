/*
 * Checks the node tree's drawing order, lookups, coordinates and culling, then how joining,
 * leaving and pausing affect scheduled work. Probe nodes write lines such as "draw a", "enter
 * leaf" or "update node" to a shared journal, and the tests compare that journal with the expected
 * sequence. It keeps growing across calls, so tests clear it before the part they want to observe.
 */
#include "tests/engine/core/CoreFixture.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/core/View.h"

using coretest::CoreTest;
using coretest::NullRenderer;
using coretest::Probe;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Transform;
using engine::Vec2;

namespace {

// The journal also holds enter, exit and update lines, so only the draw lines are kept, with their
// prefix cut off.
std::vector<std::string> draws(const std::vector<std::string>& journal) {
    std::vector<std::string> out;
    for (const std::string& line : journal) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        if (line.rfind("draw ", 0) == 0) {
            out.push_back(line.substr(5));
        }
    }
    return out;
}

} // namespace

using NodeTree = CoreTest;

TEST_F(NodeTree, DrawsByZOrderThenOrderOfAdding) {
    Probe* parent = Probe::create(&journal, "parent");
    const std::pair<const char*, int> children[] = {
        {"a", 1}, {"b", 0}, {"c", 1}, {"d", -1}, {"e", 0}};
    for (const auto& [name, z] : children) {
        parent->addChild(Probe::create(&journal, name), z);
    }
    // Raised later, b still ranks by when it was added: after a, before c.
    parent->getChildByName("b")->setLocalZOrder(1);
    NullRenderer renderer;
    parent->visit(renderer, Transform{});
    // A negative z draws before the parent itself, while zero and above draw after it. Once b is
    // raised, a, b and c share z 1 and fall back to their order of adding.
    EXPECT_EQ(draws(journal), (std::vector<std::string>{"d", "parent", "e", "a", "b", "c"}));

    // A reorder after a draw is picked up by the next one.
    journal.clear();
    // Going from -1 to 5 moves d from before the parent to the very end.
    parent->getChildByName("d")->setLocalZOrder(5);
    parent->visit(renderer, Transform{});
    EXPECT_EQ(draws(journal), (std::vector<std::string>{"parent", "e", "a", "b", "c", "d"}));
}

TEST_F(NodeTree, InvisibleNodesHideTheirSubtree) {
    Probe* parent = Probe::create(&journal, "parent");
    Probe* child = Probe::create(&journal, "child");
    parent->addChild(child);
    child->addChild(Probe::create(&journal, "grandchild"));
    child->setVisible(false);
    NullRenderer renderer;
    parent->visit(renderer, Transform{});
    // The grandchild is still visible in itself, but the walk stops at its hidden parent.
    EXPECT_EQ(draws(journal), (std::vector<std::string>{"parent"}));
}

TEST_F(NodeTree, LookUpByTagFindsTheEarliestAddedAndByNameOnlyDirectChildren) {
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    parent->addChild(second, 0, 7); // same tag, added first
    parent->addChild(first, 0, 7);
    second->setLocalZOrder(3); // sorting must not change which one is found
    NullRenderer renderer;
    // Drawing makes the pending sort happen: z 3 puts second behind first among the children, yet
    // the lookup must still return it.
    parent->visit(renderer, Transform{});
    EXPECT_EQ(parent->getChildByTag(7), second);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);

    Node* panel = Node::create();
    parent->addChild(panel, 0, "Panel");
    Node* deep = Node::create();
    panel->addChild(deep, 0, "Deep");
    EXPECT_EQ(parent->getChildByName("Panel"), panel);
    EXPECT_EQ(parent->getChildByName("Deep"), nullptr);
    EXPECT_EQ(panel->getChildByName("Deep"), deep);
}

TEST_F(NodeTree, ANodeHasOneParent) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    // A node that already has a parent is refused, not moved, so it has to be removed from the old
    // parent first.
    b->addChild(child);
    EXPECT_EQ(child->parent(), a);
    EXPECT_TRUE(b->children().empty());
    a->addChild(a);
    child->addChild(a); // would make a loop
    EXPECT_EQ(a->children().size(), 1u);
    EXPECT_TRUE(child->children().empty());
}

TEST_F(NodeTree, ChildrenArePlacedFromTheLowerLeftContentCorner) {
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 50);
    node->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 5);
    node->addChild(child);

    // Scaled by 2 the node is 80 by 40, and centred on (100, 50) its corner is at (60, 30). The
    // child's offset of (10, 5) doubles as well, which puts it at (80, 40).
    EXPECT_EQ(node->boundingBox(), Rect(60, 30, 80, 40));
    EXPECT_EQ(child->convertToWorldSpace(Vec2(0, 0)), Vec2(80, 40));
    EXPECT_EQ(child->convertToNodeSpace(Vec2(80, 40)), Vec2(0, 0));

    // Mirrored, the box keeps a positive size.
    node->setScaleX(-1);
    // Only the x scale changed, so the width is back to 40 while the height stays 40. The left
    // edge is 100 - 20 = 80.
    EXPECT_EQ(node->boundingBox(), Rect(80, 30, 40, 40));
}

TEST_F(NodeTree, OpacityCascadesOnlyWhenTheParentAsks) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->displayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // Opacities multiply on a scale of 255: 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->displayedOpacity(), 64);
}

TEST_F(NodeTree, NodesOutsideTheVisibleAreaAreNotDrawnButTheirChildrenAre) {
    // NoBorder takes the larger scale, 768 / 540 = 1.42, so only 1024 / 1.42 = 720 of the 960
    // design units fit across. The 240 left over are cut equally from both sides.
    engine::View* view = engine::View::create("test", Size(1024, 768)); // shows x 120..840
    view->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::NoBorder);
    director().setView(view);

    Probe* root = Probe::create(&journal, "root"); // zero size: never culled
    // The box is in the parent's coordinates, and its origin serves as the position because a
    // plain node is placed by its lower left corner.
    auto place = [&](const char* name, Rect box, Node* parent) {
        Probe* probe = Probe::create(&journal, name);
        probe->setPosition(box.origin);
        probe->setContentSize(box.size);
        parent->addChild(probe);
        return probe;
    };
    place("inside", Rect(400, 200, 10, 10), root);
    place("cropped", Rect(50, 200, 60, 10), root); // ends at 110, left of 120
    place("edge", Rect(110, 200, 10, 10), root);   // touches x = 120
    Probe* far = place("far", Rect(2000, 0, 10, 10), root);
    place("back", Rect(-1900, 10, 10, 10), far); // world x 100..110: hidden
    place("home", Rect(-1500, 10, 10, 10), far); // world x 500: shown
    NullRenderer renderer;
    root->visit(renderer, Transform{});
    // Culling is decided node by node: "far" is skipped, but its children are still visited and
    // judged by their own world boxes. A box that just touches the border counts as visible.
    EXPECT_EQ(draws(journal), (std::vector<std::string>{"root", "inside", "edge", "home"}));
}

using NodeLifecycle = CoreTest;

TEST_F(NodeLifecycle, JoiningAndLeavingTheRunningSceneReachesEveryDescendant) {
    engine::Scene* scene = runScene();
    Probe* branch = Probe::create(&journal, "branch");
    branch->addChild(Probe::create(&journal, "leaf"));
    EXPECT_FALSE(branch->isRunning());
    scene->addChild(branch);
    EXPECT_TRUE(branch->getChildByName("leaf")->isRunning());
    // The scene gives up its reference on removal, so the test holds its own to be able to look at
    // the branch afterwards.
    branch->retain();
    branch->removeFromParent();
    EXPECT_FALSE(branch->isRunning());
    // Both entering and leaving reach the parent before its child.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"enter branch", "enter leaf", "exit branch", "exit leaf"}));
    branch->release();
}

TEST_F(NodeLifecycle, WorkScheduledOutsideTheSceneWaitsForIt) {
    engine::Scene* scene = runScene();
    Probe* enemy = Probe::create(&journal, "enemy");
    bool called = false;
    enemy->scheduleUpdate();
    enemy->runAction(engine::CallFunc::create([&] { called = true; }));
    frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(called);

    scene->addChild(enemy);
    // Drops the "enter enemy" line written on joining, leaving only what the next frame adds.
    journal.clear();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"update enemy"}));
    EXPECT_TRUE(called);
}

TEST_F(NodeLifecycle, RemovalStopsActionsAndUnschedules) {
    engine::Scene* scene = runScene();
    Probe* node = Probe::create(&journal, "node");
    scene->addChild(node);
    Probe* child = Probe::create(&journal, "child");
    node->addChild(child);
    int calls = 0;
    node->scheduleUpdate();
    child->scheduleUpdate();
    node->schedule([&](float) { ++calls; }, "tick");
    // The sequence adds 100 and a tick adds 1, so a wrong total shows which of the two still ran.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f),
                                             engine::CallFunc::create([&] { calls += 100; })));
    frame();
    EXPECT_EQ(calls, 1);

    node->retain();
    // Removal cleans up by default: actions and schedules are dropped for the whole subtree, not
    // merely suspended.
    node->removeFromParent();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    journal.clear();
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(journal.empty()); // neither the node's nor its child's update ran
    node->release();
}

TEST_F(NodeLifecycle, RemovalWithoutCleanupSuspendsUntilTheNodeReturns) {
    engine::Scene* scene = runScene();
    Probe* node = Probe::create(&journal, "node");
    node->retain();
    scene->addChild(node);
    node->scheduleUpdate();
    // Passing false skips the cleanup, so the schedule survives and resumes on rejoining without
    // another scheduleUpdate call.
    scene->removeChild(node, false);
    journal.clear();
    frame();
    EXPECT_TRUE(journal.empty());
    scene->addChild(node);
    journal.clear();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"update node"}));
    node->release();
}

TEST_F(NodeLifecycle, PauseSuspendsOnlyThatNode) {
    engine::Scene* scene = runScene();
    Probe* parent = Probe::create(&journal, "parent");
    Probe* child = Probe::create(&journal, "child");
    scene->addChild(parent);
    parent->addChild(child);
    parent->scheduleUpdate();
    child->scheduleUpdate();
    int fired = 0;
    parent->runAction(engine::CallFunc::create([&] { ++fired; }));
    // Pausing holds back the parent's update and its action but does not pass down to the child,
    // unlike leaving the scene.
    parent->pause();
    journal.clear();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"update child"}));
    EXPECT_EQ(fired, 0);
    parent->resume();
    journal.clear();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"update parent", "update child"}));
    EXPECT_EQ(fired, 1);
}
