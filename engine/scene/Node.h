#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Renderer.h"

#include <cstdint>
#include <functional>
#include <memory>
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
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& name() const { return name_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(unsigned char opacity) { opacity_ = opacity; }
    unsigned char opacity() const { return opacity_; }
    // Opacity as drawn: own opacity times the parents' when they cascade (layout widgets do).
    unsigned char displayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    virtual void setColor(const Color3B& color) { color_ = color; }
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
    // Draws this node and its children; skips what lies wholly outside the visible area, and
    // a whole subtree when nothing in it can show.
    virtual void visit(Renderer& renderer, const Transform& parentTransform);
    // Draws this node alone; the base node draws nothing.
    virtual void draw(Renderer& renderer, const Transform& transform);

protected:
    Node();
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    ~Node() override;

    // Children sorted for drawing (stable by z, then order of arrival), and their extents
    // along with them.
    void sortChildren();
    // Detaches without touching the child's reference count.
    void detachChild(Node* child, bool cleanup);

    // What a parent may assume of this node's own drawing when it skips whole subtrees out of
    // view. A class whose visit() does work of its own must answer Anywhere, and that work
    // must stay within its own subtree; the answer may change only with the size.
    enum class DrawReach {
        Nothing,    // draws nothing itself
        ContentBox, // drawn only when its content box is in view, as visit() tests
        Anywhere,   // may draw anywhere, or must be visited: its ancestors are never skipped
    };
    // Sized nodes: ContentBox. Without a size a node is drawn wherever it is, so Anywhere,
    // except the plain Node, whose draw() draws nothing.
    virtual DrawReach drawReach() const;

private:
    // Where a child's subtree may draw, in its parent's coordinates.
    struct Extent {
        enum class Kind : unsigned char { Empty, Box, Unbounded };
        Kind kind = Kind::Empty;
        Rect box;

        // Grows to cover other as well.
        void include(const Extent& other);
        // Whether anything in it may show in `reach` (the visible rectangle with a margin)
        // when its parent is drawn under `world`.
        bool mayShow(const Transform& world, const Rect& reach) const;
    };

    void setCallbacksPaused(bool paused);
    // The transform from the stored place.
    Transform placement() const;
    // This node moved, resized or changed below: the record its parent keeps of it is stale,
    // and so is the parent's in the grandparent, and so on up. A stale node's parent is stale.
    void extentChanged();
    // Works out again the extents of the stale children (and theirs first).
    void refreshChildExtents();
    // This node's extent in its parent, from its own box and its children's extents.
    Extent extentInParent();
    // Each child's index from its place, and the unions from the extents.
    void reindexChildren();

    // What a node with children keeps so that visit() skips an out-of-view child without
    // touching it, and a block of kBlock children at a time by their union. The unions only
    // grow until reindexChildren().
    struct ChildExtents {
        static constexpr std::size_t kBlock = 64;
        std::vector<Extent> each;   // by index in children_
        std::vector<Extent> blocks; // children [b * kBlock, (b + 1) * kBlock) in blocks[b]
        Extent all;
        std::vector<Node*> stale; // children whose extent must be worked out again
        bool moved = false;       // removals since the indices were last assigned
    };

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
    // Last, to keep the members read every frame together.
    static constexpr std::size_t kFresh = SIZE_MAX;
    std::size_t staleSlot_ = kFresh; // where the parent lists this node as stale, if it does
    unsigned indexInParent_ = 0;
    std::unique_ptr<ChildExtents> below_; // made with the first child
};

} // namespace engine
