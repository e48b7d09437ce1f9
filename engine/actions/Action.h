#pragma once

#include "engine/base/Ref.h"
#include "engine/core/TimeTolerance.h"

namespace engine {

class Node;

// A timed change applied to one target node, stepped by the ActionManager
// with the frame's dt. Actions are single-use: run a fresh one on each node.
class Action : public Ref {
public:
    // Binds to the target and resets progress; called by the manager when the action starts.
    virtual void startWithTarget(Node* target);
    // Called once when the action finishes or is stopped; unbinds the target.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;

    // The node the action runs on; nullptr before the start and after the stop.
    Node* target() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr; // not retained: the manager retains the target while running
    int tag_ = -1;
};

// An action with a duration; update(t) receives progress t in [0, 1].
class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    // Progress 0 at the start, 1 at the end.
    virtual void update(float t) = 0;
    // Seconds stepped since the start; may pass the duration by part of a frame.
    double elapsed() const { return elapsed_; }

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    float duration_;
    double elapsed_ = 0; // double so that 1/60 steps add up to whole durations
    bool done_ = false;
};

} // namespace engine
