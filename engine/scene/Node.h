#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Renderer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;

// A scene-graph node. Children are drawn in ascending z-order, equal z in the
// order they were added; the parent retains its children.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create() { return engine::create<Node>(); }
    // Called once after construction by create(); false means the node is unusable.
    virtual bool init();

    // --- tree -------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // Removing stops the child's actions and unschedules it (cleanup), unless told otherwise.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    // Calls visit for this node and every descendant in the order visit() draws them.
    void forEachInDrawOrder(const std::function<void(Node*)>& visit);
    // Earliest-added direct child with this tag, or nullptr.
    Node* getChildByTag(int tag) const;
    // Direct children only; nullptr when none has the name.
    Node* getChildByName(const std::string& name) const;

    // --- properties ---------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& position() const { return position_; }
    void setAnchorPoint(const Vec2& anchor);
    const Vec2& anchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size& size);
    const Size& contentSize() const { return contentSize_; }
    void setScale(float scale);
    void setScaleX(float scale);
    void setScaleY(float scale);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setLocalZOrder(int z);
    int localZOrder() const { return localZOrder_; }
    // Rank among the parent's children by time of adding: equal z draws in this order.
    unsigned orderOfArrival() const { return orderOfArrival_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& name() const { return name_; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    virtual void setOpacity(unsigned char opacity);
    unsigned char opacity() const { return opacity_; }
    // Opacity as drawn: own opacity times the parents' when they cascade (layout widgets do).
    unsigned char displayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled);
    virtual void setColor(const Color3B& color);
    const Color3B& color() const { return color_; }

    // Content box in the parent's coordinates.
    Rect boundingBox() const;
    Transform nodeToParentTransform() const;
    Transform nodeToWorldTransform() const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Vec2 convertToNodeSpace(const Vec2& world) const;

    // --- life cycle ---------------------------------------------------------
    // Called when the node (or an ancestor) joins / leaves the running scene. Entering resumes
    // the node's callbacks and actions, exiting suspends them (scheduled or run while outside
    // the running scene, they wait for onEnter).
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops the actions and drops the scheduled callbacks of this node and its descendants.
    virtual void cleanup();
    // The view's frame changed size (Director::resizeFrame): nodes that placed themselves by
    // the visible area place themselves again. Reaches the whole subtree; overrides call this.
    virtual void viewResized();

    // --- actions and per-frame update ----------------------------------------
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    std::size_t numberOfRunningActions() const;

    // update(dt) every frame; lower priority first, equal priority in scheduling order.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    // callback(dt) every interval seconds (0: every frame) under key; see Scheduler::schedule.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Removes the update and every other callback scheduled for this node.
    void unscheduleAllCallbacks();
    virtual void update(float dt);

    // Suspends this node's scheduled callbacks and actions (not its children's): the one way
    // to stop a node's updates for a while. They wait where they are, at no cost per frame,
    // and go on from there when resumed.
    virtual void pause();
    virtual void resume();

    // --- drawing ------------------------------------------------------------
    // Draws this node and its children; a sized node wholly outside the visible area is not
    // drawn, but its children are still visited. A container that knows where its children
    // lie may skip those that cannot show by overriding this.
    virtual void visit(Renderer& renderer, const Transform& parentTransform);
    // Draws this node alone; the base node draws nothing.
    virtual void draw(Renderer& renderer, const Transform& transform);

protected:
    Node();
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    ~Node() override;

    // Children sorted for drawing (stable by z, then order of arrival).
    void sortChildren();
    // Detaches without touching the child's reference count.
    void detachChild(Node* child, bool cleanup);
    // Draws this node alone when it may show: a sized node only when its box meets the
    // visible area.
    void drawSelf(Renderer& renderer, const Transform& world);
    // What this node draws changed: the Director draws the next frame (Director::markChanged).
    // Only a shown node of the running scene can change the picture; setters call this only
    // when a value really changes.
    void markChanged() const;

private:
    void setCallbacksPaused(bool paused);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool childrenDirty_ = false;
    unsigned orderOfArrival_ = 0; // rank among the parent's children, by time of adding
    unsigned nextArrival_ = 0;    // the rank the next child gets

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    int localZOrder_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    bool visible_ = true;
    unsigned char opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    bool running_ = false;
};

} // namespace engine
