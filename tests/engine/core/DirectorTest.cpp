/*
 * Steps the Director through whole frames and checks the order of its stages, when scenes change
 * hands, which frames are drawn and what is released when. Scenes, nodes, a renderer and a pooled
 * object share one journal, so lines from different parts of the engine can be compared in one
 * sequence. Most tests first run a frame or clear the journal to get set-up out of the way, then
 * ask for something and call frame(), because requests such as a scene change take effect inside
 * the next frame.
 */
#include "CoreFixture.h"

#include "engine/actions/CallFunc.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainQueue.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/View.h"

using coretest::CoreTest;
using coretest::NullRenderer;
using coretest::Probe;
using engine::Director;
using engine::Node;
using engine::Scene;

namespace {

class ProbeScene : public Scene {
public:
    static ProbeScene* create(std::vector<std::string>* journal, const std::string& name) {
        ProbeScene* scene = engine::create<ProbeScene>(journal);
        scene->setName(name);
        return scene;
    }
    void onEnter() override {
        // Written before the base call, so the scene's line comes ahead of those of the children
        // it brings in.
        journal_->push_back("enter " + name());
        Scene::onEnter();
    }
    void onExit() override {
        journal_->push_back("exit " + name());
        Scene::onExit();
    }

private:
    explicit ProbeScene(std::vector<std::string>* journal) : journal_(journal) {}
    // The constructor is private, so the engine's factory needs friendship to build the scene.
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    ~ProbeScene() override { journal_->push_back("gone " + name()); }
    std::vector<std::string>* journal_;
};

class JournalRenderer : public NullRenderer {
public:
    explicit JournalRenderer(std::vector<std::string>* journal) : journal_(journal) {}
    void beginFrame(engine::Color4B color) override {
        // The base call keeps the frame count going; the journal line marks where drawing falls
        // among the other stages.
        NullRenderer::beginFrame(color);
        journal_->push_back("render");
    }

private:
    std::vector<std::string>* journal_;
};

// Writes into the journal when the pool finally releases it.
class Tracer : public engine::Ref {
public:
    explicit Tracer(std::vector<std::string>* journal) : journal_(journal) {}
    ~Tracer() override { journal_->push_back("drained"); }

private:
    std::vector<std::string>* journal_;
};

} // namespace

using DirectorFrame = CoreTest;

TEST_F(DirectorFrame, RunsItsStagesInOrder) {
    ProbeScene* first = ProbeScene::create(&journal, "first");
    director().runWithScene(first);
    EXPECT_EQ(director().runningScene(), first);
    Probe* node = Probe::create(&journal, "node");
    first->addChild(node);
    node->scheduleUpdate();
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [&](engine::KeyCode, engine::Event*) { journal.push_back("input"); };
    director().eventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    JournalRenderer renderer(&journal);
    director().setRenderer(&renderer);
    frame(); // settles the autoreleased set-up objects
    journal.clear();

    // The work is handed over in a different order from the one expected below, so the journal
    // reflects the Director's stages and not the order of these calls.
    node->runAction(engine::CallFunc::create([&] { journal.push_back("action"); }));
    engine::MainQueue::instance().post([&] { journal.push_back("queue"); });
    director().queueKey(engine::KeyCode::A, true);
    director().replaceScene(ProbeScene::create(&journal, "second"));
    // Nobody keeps this object, so the autorelease pool holds its only reference and its
    // destructor marks the moment the pool is drained.
    engine::create<Tracer>(&journal);
    frame();
    // The old scene leaves and is destroyed after actions but before drawing, so the frame that
    // switches already draws the new scene. The pool is drained last, which keeps temporary
    // objects usable throughout the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"queue", "input", "update node", "action",
                                                 "exit first", "exit node", "enter second",
                                                 "gone first", "gone node", "render", "drained"}));
    EXPECT_EQ(director().runningScene()->name(), "second");
    // One frame settled the set-up and one was tested.
    EXPECT_EQ(director().frameCount(), 2u);
}

TEST_F(DirectorFrame, ReplacedScenesStopBetweenFrames) {
    ProbeScene* first = ProbeScene::create(&journal, "first");
    director().runWithScene(first);
    Probe* node = Probe::create(&journal, "node");
    first->addChild(node);
    node->scheduleUpdate();
    frame();

    // Two requests before one frame: the later one wins, and the first scene is released without
    // having entered.
    director().replaceScene(ProbeScene::create(&journal, "dropped"));
    director().replaceScene(ProbeScene::create(&journal, "second"));
    EXPECT_EQ(director().runningScene(), first); // nothing changes mid-frame
    journal.clear();
    frame();
    // The old scene updated once more in this frame, then left; the scene replaced before it
    // ever ran never entered.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"update node", "exit first", "exit node", "enter second",
                                        "gone first", "gone node", "gone dropped"}));
    journal.clear();
    // The old node's update went with its scene, so a further frame leaves no line.
    frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(DirectorFrame, DrawsOnlyFramesAskedForWhenNotDrawingEveryFrame) {
    engine::View* view = engine::View::create("test", engine::Size(1920, 1080));
    view->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::NoBorder);
    director().setView(view);
    runScene();
    NullRenderer renderer;
    director().setRenderer(&renderer);
    frame();
    EXPECT_EQ(renderer.frames, 1);
    // 1920 / 960 and 1080 / 540 are both 2, so the design area fills the window exactly and both
    // offsets are 0.
    EXPECT_EQ(renderer.mapping, (std::vector<float>{2, 0, 0}));

    director().setRenderEveryFrame(false);
    frame();
    // The request covers a single frame. Of the three frames run since drawing became optional,
    // only the middle one draws, which takes the count from 1 to 2.
    director().setNextFrameRendered();
    frame();
    frame();
    EXPECT_EQ(renderer.frames, 2);
}

using DirectorRemoval = CoreTest;

TEST_F(DirectorFrame, AResizedFrameRefitsTheRunningTreeOnceTheViewIsAtTheNewSize) {
    director().setView(engine::View::create("test", engine::Size(960, 540)));
    engine::Scene* scene = runScene();
    Probe* outer = Probe::create(&journal, "outer");
    outer->addChild(Probe::create(&journal, "inner"));
    scene->addChild(outer);
    journal.clear();

    director().resizeFrame(engine::Size(1024, 768));
    EXPECT_EQ(journal, (std::vector<std::string>{"resized outer", "resized inner"}));
    // The height stays 540 and the width follows the new window shape: 540 * 1024 / 768 = 720.
    EXPECT_EQ(director().visibleSize(), engine::Size(720, 540));
    journal.clear();
    director().resizeFrame(engine::Size(1024, 768));
    EXPECT_TRUE(journal.empty()) << "the same size again changes nothing";
}

TEST_F(DirectorRemoval, ANodeRemovedByAnUpdateMissesItsPendingCallbackAction) {
    Scene* scene = runScene();
    Probe* victim = Probe::create(&journal, "victim");
    scene->addChild(victim);
    bool called = false;
    // Updates run before actions within a frame, so the removal below comes while this callback is
    // still waiting.
    victim->runAction(engine::CallFunc::create([&] { called = true; }));
    struct Remover : Node {
        Node* victim = nullptr;
        // Good for one frame only: afterwards the victim is destroyed and this pointer no longer
        // refers to a node.
        void update(float) override { victim->removeFromParent(); }
    };
    auto* remover = new Remover();
    remover->victim = victim;
    scene->addChild(remover);
    // The new object starts with one reference and the scene takes its own, so this leaves the
    // scene as owner.
    remover->release();
    remover->scheduleUpdate();
    frame();
    EXPECT_FALSE(called);
    EXPECT_EQ(journal.back(), "gone victim");
}

TEST_F(DirectorRemoval, AnActionCallbackMayRemoveItsOwnNode) {
    Scene* scene = runScene();
    Probe* node = Probe::create(&journal, "node");
    scene->addChild(node);
    node->addChild(Probe::create(&journal, "child"));
    // The closure holds a plain pointer, so the callback adds no reference that would keep its own
    // node alive.
    node->runAction(engine::CallFunc::create([node] { node->removeFromParent(); }));
    frame();
    EXPECT_TRUE(scene->children().empty());
    // Leaving goes through the whole subtree before anything is destroyed, and a parent's
    // destructor line comes before its child's.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter node", "enter child", "exit node",
                                                 "exit child", "gone node", "gone child"}));
}

TEST_F(DirectorRemoval, ResetReleasesTheSceneAndEverythingScheduled) {
    ProbeScene* scene = ProbeScene::create(&journal, "scene");
    director().runWithScene(scene);
    Probe* loose = Probe::create(&journal, "loose"); // never added, still scheduled
    loose->scheduleUpdate();
    // Drains the pool, so the scheduler alone now keeps the loose node alive.
    frame();
    journal.clear();
    director().reset();
    EXPECT_EQ(director().runningScene(), nullptr);
    // The scene leaves before it is destroyed, and the scheduled node is let go after the scene.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit scene", "gone scene", "gone loose"}));
}
