/*
 * Checks who hears a key or touch, in what order and for how long, by having listeners write to
 * the fixture's journal and comparing it with the expected lines. keys(), touches() and child()
 * set up nodes and listeners, and the tests then dispatch input straight to the dispatcher or
 * queue it on the Director and run a frame. Scene graph listeners need a node in the running
 * scene. Where a test needs a removed node to be really destroyed, it drains the autorelease pool
 * first, since the pool would still hold a reference.
 */
#include "CoreFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/core/View.h"
#include "engine/scene/Layer.h"

#include <algorithm>

using coretest::CoreTest;
using engine::Event;
using engine::EventListenerKeyboard;
using engine::EventListenerTouchOneByOne;
using engine::KeyCode;
using engine::Node;
using engine::Rect;
using engine::Touch;
using engine::TouchKind;
using engine::Vec2;

class Events : public CoreTest {
protected:
    engine::EventDispatcher& dispatcher() { return *director().eventDispatcher(); }

    // With a node the listener takes its place from the scene graph and fixed is ignored; without
    // one, fixed orders it. The name is captured by value because the handler runs after this call
    // has returned.
    EventListenerKeyboard* keys(const std::string& name, Node* node, int fixed = 0) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [this, name](KeyCode code, Event*) {
            journal.push_back(name + " " + std::to_string(static_cast<int>(code)));
        };
        if (node) {
            dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        } else {
            dispatcher().addEventListenerWithFixedPriority(listener, fixed);
        }
        return listener;
    }

    // Claims touches that begin inside area; journals every phase it sees.
    EventListenerTouchOneByOne* touches(const std::string& name, Node* node, Rect area,
                                        bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The journal line comes before the answer, so a listener that refuses a touch still shows
        // "began"; returning true is what claims the touch and brings the later phases.
        listener->onTouchBegan = [this, name, area](Touch* touch, Event*) {
            journal.push_back(name + " began " + std::to_string(touch->id()));
            return area.contains(touch->location());
        };
        listener->onTouchMoved = [this, name](Touch* touch, Event*) {
            journal.push_back(name + " moved " + std::to_string(touch->id()));
        };
        listener->onTouchEnded = [this, name](Touch* touch, Event*) {
            journal.push_back(name + " ended " + std::to_string(touch->id()));
        };
        listener->onTouchCancelled = [this, name](Touch* touch, Event*) {
            journal.push_back(name + " cancelled " + std::to_string(touch->id()));
        };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // The parent keeps the node once the pool lets go of it, so the returned pointer is good while
    // the node stays in the tree.
    Node* child(Node* parent, int z) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }
};

// Fixed priority -1 comes before the scene graph and 1 after it. The nodes draw as behind, back,
// backTop, front, so delivery runs the other way. The node for offstage was not added to the
// scene, and its listener stays silent.
TEST_F(Events, KeysReachTheTopmostNodeFirstAndOnlyRunningNodes) {
    engine::Scene* scene = runScene();
    Node* back = child(scene, 0);
    Node* front = child(scene, 1);
    Node* behind = child(back, -1); // drawn before its parent
    Node* backTop = child(back, 0);
    keys("back", back);
    keys("front", front);
    keys("behind", behind);
    keys("backTop", backTop);
    keys("early", nullptr, -1);
    keys("late", nullptr, 1);
    keys("offstage", Node::create());
    dispatcher().dispatchKey(KeyCode::W, true);
    EXPECT_EQ(journal, (std::vector<std::string>{"early 146", "front 146", "backTop 146",
                                                 "back 146", "behind 146", "late 146"}));
}

TEST_F(Events, KeysFollowTheDrawOrderOfATreeOfMixedDepthsZOrdersAndReorders) {
    engine::Scene* scene = runScene();
    // Nodes at several depths, equal z among siblings (drawn by arrival), negative z below
    // their parents, and z changed after adding: every node listens.
    std::vector<Node*> nodes{scene};
    const int zs[] = {0, 2, -1, 0, 1, -3, 0, 0, 5, -1, 2, 0, -2, 1, 0, 0, 3, -1};
    for (std::size_t i = 0; i < std::size(zs); ++i) {
        // At step i there are i + 1 nodes, so the remainder picks one that exists: step 0 gives
        // the scene, step 1 node 1, step 3 node 21 % 4 = 1 again. Since the scene is nodes[0],
        // nodes[k] was made from zs[k - 1].
        Node* parent = nodes[(i * 7) % nodes.size()];
        nodes.push_back(child(parent, zs[i]));
    }
    // Node 4 goes from 0 to -2, and so from above its parent to below it; node 9 goes from 5 to 4.
    nodes[4]->setLocalZOrder(-2);
    nodes[9]->setLocalZOrder(4);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        keys(std::to_string(i), nodes[i]);
    }
    std::vector<std::string> topmostFirst;
    // The expected order comes from the scene's own draw walk: each node goes in at the front, so
    // the last drawn ends up first.
    scene->forEachInDrawOrder([&](Node* node) {
        const auto at = std::find(nodes.begin(), nodes.end(), node) - nodes.begin();
        topmostFirst.insert(topmostFirst.begin(), std::to_string(at) + " 146");
    });
    dispatcher().dispatchKey(KeyCode::W, true);
    EXPECT_EQ(journal, topmostFirst);
}

TEST_F(Events, ListenersMayStopAnEventOrRemoveOthersWhileItIsDelivered) {
    engine::Scene* scene = runScene();
    Node* top = child(scene, 2);
    Node* middle = child(scene, 1);
    Node* bottom = child(scene, 0);
    EventListenerKeyboard* middleKeys = keys("middle", middle);
    auto* remover = EventListenerKeyboard::create();
    // top has the highest z and runs first, removing the listeners due after it in two ways:
    // middle's directly, bottom's with its node. The dispatcher must skip both and survive the
    // loss of top, whose handler is still running.
    remover->onKeyPressed = [&](KeyCode, Event*) {
        journal.push_back("top");
        dispatcher().removeEventListener(middleKeys);
        bottom->removeFromParent(); // its listener goes with it
        top->removeFromParent();    // and the running handler's own node is destroyed
    };
    dispatcher().addEventListenerWithSceneGraphPriority(remover, top);
    keys("bottom", bottom);
    engine::AutoreleasePool::instance().drain(); // the scene alone holds the nodes now
    dispatcher().dispatchKey(KeyCode::Escape, true);
    EXPECT_EQ(journal, (std::vector<std::string>{"top"}));

    // stopPropagation ends delivery.
    journal.clear();
    Node* a = child(scene, 1);
    Node* b = child(scene, 0);
    auto* stopper = EventListenerKeyboard::create();
    stopper->onKeyPressed = [&](KeyCode, Event* event) {
        journal.push_back("a");
        event->stopPropagation();
    };
    dispatcher().addEventListenerWithSceneGraphPriority(stopper, a);
    keys("b", b);
    dispatcher().dispatchKey(KeyCode::Return, true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

TEST_F(Events, ASwallowingClaimerHidesTheTouchAndGetsItsWholeLife) {
    engine::Scene* scene = runScene();
    // The button lies above and swallows: at (50, 50) it claims touch 1, so world does not even
    // hear it begin.
    touches("button", child(scene, 1), Rect(0, 0, 100, 100), true);
    touches("world", child(scene, 0), Rect(0, 0, 960, 540), false);
    dispatcher().dispatchTouch(TouchKind::Began, 1, Vec2(50, 50));
    dispatcher().dispatchTouch(TouchKind::Moved, 1, Vec2(60, 50));
    dispatcher().dispatchTouch(TouchKind::Ended, 1, Vec2(60, 50));
    dispatcher().dispatchTouch(TouchKind::Moved, 1, Vec2(70, 50)); // over: nobody hears it
    EXPECT_EQ(journal,
              (std::vector<std::string>{"button began 1", "button moved 1", "button ended 1"}));

    // Outside the button the touch falls through to the listener below.
    journal.clear();
    // The button is asked first and refuses, so it appears once; the cancel goes to world alone,
    // as the claimer.
    dispatcher().dispatchTouch(TouchKind::Began, 2, Vec2(500, 50));
    dispatcher().dispatchTouch(TouchKind::Cancelled, 2, Vec2(500, 50));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"button began 2", "world began 2", "world cancelled 2"}));
}

TEST_F(Events, SeveralTouchesAreTrackedEachByItsId) {
    // A phone holds left and jump together.
    engine::Scene* scene = runScene();
    // At equal z the later node is on top, so jump is asked about touch 7 first and refuses it.
    // Those began lines are cleared below; what counts is that the end of 9 leaves 7 claimed.
    touches("left", child(scene, 0), Rect(0, 0, 100, 100), true);
    touches("jump", child(scene, 0), Rect(800, 0, 100, 100), true);
    dispatcher().dispatchTouch(TouchKind::Began, 7, Vec2(50, 50));
    dispatcher().dispatchTouch(TouchKind::Began, 9, Vec2(850, 50));
    journal.clear();
    dispatcher().dispatchTouch(TouchKind::Moved, 7, Vec2(55, 50));
    dispatcher().dispatchTouch(TouchKind::Ended, 9, Vec2(850, 50));
    dispatcher().dispatchTouch(TouchKind::Moved, 7, Vec2(60, 50));
    dispatcher().dispatchTouch(TouchKind::Ended, 7, Vec2(60, 50));
    EXPECT_EQ(journal, (std::vector<std::string>{"left moved 7", "jump ended 9", "left moved 7",
                                                 "left ended 7"}));
}

TEST_F(Events, ATouchDownTwiceIsCancelledBeforeItBeginsAgain) {
    engine::Scene* scene = runScene();
    touches("button", child(scene, 0), Rect(0, 0, 100, 100), true);
    dispatcher().dispatchTouch(TouchKind::Began, 1, Vec2(10, 10));
    // The id is still claimed as no end came, so the old claim is closed with a cancel before the
    // button is asked again.
    dispatcher().dispatchTouch(TouchKind::Began, 1, Vec2(20, 20));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"button began 1", "button cancelled 1", "button began 1"}));
}

TEST_F(Events, CancellingAllTouchesEndsEveryClaim) {
    engine::Scene* scene = runScene();
    touches("left", child(scene, 0), Rect(0, 0, 100, 100), true);
    touches("jump", child(scene, 0), Rect(800, 0, 100, 100), true);
    dispatcher().dispatchTouch(TouchKind::Began, 1, Vec2(50, 50));
    dispatcher().dispatchTouch(TouchKind::Began, 2, Vec2(850, 50));
    journal.clear();
    dispatcher().cancelAllTouches();
    // Sorted because the order in which claims are cancelled is not part of what is checked.
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (std::vector<std::string>{"jump cancelled 2", "left cancelled 1"}));
    journal.clear();
    dispatcher().dispatchTouch(TouchKind::Ended, 1, Vec2(50, 50));
    EXPECT_TRUE(journal.empty());
}

TEST_F(Events, AClaimerRemovedMidTouchHearsNoMore) {
    engine::Scene* scene = runScene();
    Node* held = child(scene, 0);
    touches("held", held, Rect(0, 0, 100, 100), true);
    engine::AutoreleasePool::instance().drain();
    dispatcher().dispatchTouch(TouchKind::Began, 1, Vec2(10, 10));
    held->removeFromParent(); // destroyed: its listener goes with it
    dispatcher().dispatchTouch(TouchKind::Moved, 1, Vec2(15, 10));
    dispatcher().dispatchTouch(TouchKind::Ended, 1, Vec2(15, 10));
    EXPECT_EQ(journal, (std::vector<std::string>{"held began 1"}));
}

TEST_F(Events, TheDirectorDeliversQueuedInputAtTheStartOfTheNextFrame) {
    engine::View* view = engine::View::create("test", engine::Size(1920, 1080));
    view->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::NoBorder);
    director().setView(view);
    engine::Scene* scene = runScene();
    Vec2 seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        seen = touch->location();
        director().queueKey(KeyCode::Space, true); // waits for the next frame
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
    keys("keys", scene);
    // Window points run down from the top at twice the design size: x 200 becomes 100, and y 1080,
    // the bottom edge, becomes 540 - 1080 / 2 = 0.
    director().queueTouchFromWindow(TouchKind::Began, 0, Vec2(200, 1080));
    EXPECT_EQ(seen, Vec2());
    frame();
    EXPECT_EQ(seen, Vec2(100, 0));
    EXPECT_TRUE(journal.empty());
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"keys 39"}));
}

namespace {

// Overrides the release hook alone, so a press leaves no line in the journal. The constructor is
// private; engine::create is a friend and can reach it, which makes create() the way in.
class KeyLayer : public engine::Layer {
public:
    static KeyLayer* create(std::vector<std::string>* journal) {
        return engine::create<KeyLayer>(journal);
    }
    void onKeyReleased(KeyCode code, Event*) override {
        journal_->push_back("released " + std::to_string(static_cast<int>(code)));
    }

private:
    explicit KeyLayer(std::vector<std::string>* journal) : journal_(journal) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    std::vector<std::string>* journal_;
};

} // namespace

TEST_F(Events, ALayerWithKeyboardEnabledHearsThroughItsHooks) {
    engine::Scene* scene = runScene();
    KeyLayer* layer = KeyLayer::create(&journal);
    scene->addChild(layer);
    layer->setKeyboardEnabled(true);
    dispatcher().dispatchKey(KeyCode::Backspace, true);
    dispatcher().dispatchKey(KeyCode::Backspace, false);
    layer->setKeyboardEnabled(false);
    // The keyboard is off now, so this release must not add a "released 6".
    dispatcher().dispatchKey(KeyCode::Escape, false);
    EXPECT_EQ(journal, (std::vector<std::string>{"released 7"}));
}

// The journals expected above count on these numbers too, such as 146 for W. The letters checked
// keep their alphabet distance: A is 124, and 25 more is Z at 149. Escape and Back share 6, so a
// handler cannot tell them apart.
TEST(KeyCodes, KeepTheNumbersTheGameUses) {
    EXPECT_EQ(static_cast<int>(KeyCode::A), 124);
    EXPECT_EQ(static_cast<int>(KeyCode::D), 127);
    EXPECT_EQ(static_cast<int>(KeyCode::W), 146);
    EXPECT_EQ(static_cast<int>(KeyCode::Z), 149);
    EXPECT_EQ(static_cast<int>(KeyCode::Escape), 6);
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
    EXPECT_EQ(static_cast<int>(KeyCode::Backspace), 7);
    EXPECT_EQ(static_cast<int>(KeyCode::Return), 10);
}
