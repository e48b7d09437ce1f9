/*
 * Lets tests step the engine by hand and read back what it did. Nodes get a pointer to the
 * fixture's journal, hang under a running scene and append a line per callback, so one vector
 * comparison checks both what ran and in which order. The Director is shared by the whole process,
 * which is why it is reset around each test; a renderer plays a part only after a test hands it
 * over.
 */
#pragma once

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace coretest {

// A node that writes its name into a shared journal when it is updated, drawn,
// entered, exited, told of a resize or destroyed.
class Probe : public engine::Node {
public:
    static Probe* create(std::vector<std::string>* journal, const std::string& name) {
        Probe* probe = engine::create<Probe>(journal);
        probe->setName(name);
        return probe;
    }
    void update(float) override { journal_->push_back("update " + name()); }
    void draw(engine::Renderer&, const engine::Transform&) override {
        journal_->push_back("draw " + name());
    }
    void onEnter() override {
        // The line is written before the base call passes the event on to the children, so a
        // parent's entry precedes theirs.
        journal_->push_back("enter " + name());
        Node::onEnter();
    }
    void onExit() override {
        journal_->push_back("exit " + name());
        Node::onExit();
    }
    void viewResized() override {
        journal_->push_back("resized " + name());
        Node::viewResized();
    }

protected:
    explicit Probe(std::vector<std::string>* journal) : journal_(journal) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    ~Probe() override { journal_->push_back("gone " + name()); }

private:
    // Not owned; it must outlive the probe, whose destructor still writes to it.
    std::vector<std::string>* journal_;
};

// Counts frames; draws nothing.
class NullRenderer : public engine::Renderer {
public:
    engine::Texture* loadTexture(const std::string&) override { return nullptr; }
    engine::Texture* renderText(const std::string&, float, const std::string&) override {
        return nullptr;
    }
    void setViewMapping(float scale, float offsetX, float offsetY) override {
        mapping = {scale, offsetX, offsetY};
    }
    engine::Size outputSize() const override { return {960, 540}; }
    void beginFrame(engine::Color4B) override { ++frames; }
    void draw(const engine::DrawQuad&) override {}
    void fillRect(const engine::Rect&, engine::Color4B) override {}
    void endFrame() override {}

    int frames = 0;
    // Scale, x offset and y offset as last set; empty until then.
    std::vector<float> mapping;
};

// Every test starts and ends with a fresh Director.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::instance().reset(); }
    // The journal member still exists here, so probes released by this reset can write their last
    // line.
    void TearDown() override { engine::Director::instance().reset(); }

    engine::Director& director() { return engine::Director::instance(); }
    void frame() { director().mainLoop(1.0f / 60); }
    // A running scene to hang nodes under.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director().runWithScene(scene);
        return scene;
    }

    std::vector<std::string> journal;
};

} // namespace coretest
