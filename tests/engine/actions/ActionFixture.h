#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Nodes that run actions as they would in the running scene, stepped one 1/60 s frame at a time.
class ActionFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        previousSink_ =
            engine::setLogSink([this](const std::string& line) { logs_.push_back(line); });
    }
    void TearDown() override {
        engine::Director::instance().reset();
        engine::AutoreleasePool::instance().drain();
        engine::setLogSink(previousSink_);
    }

    // A node that counts as running, so its actions are not held back.
    template <typename T = engine::Node> engine::RefPtr<T> running(T* node) {
        node->onEnter();
        return node;
    }
    engine::RefPtr<engine::Node> node() { return running(engine::Node::create()); }

    engine::ActionManager& actions() { return *engine::Director::instance().actionManager(); }

    void frame() {
        actions().update(kDt);
        ++frame_;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }
    // Steps until the node has no running action; the number of the frame that ended it.
    int framesUntilIdle(const engine::Node& target, int limit = 10000) {
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (target.numberOfRunningActions() == 0) {
                return i;
            }
        }
        return -1;
    }

    int frame_ = 0;
    std::vector<std::string> logs_;

private:
    engine::LogSink previousSink_;
};
