/*
 * Keeps a tree of reference-counted nodes and carries entering, leaving, resizing and drawing down
 * through it. A parent retains its children, while a child's parent_ is a plain pointer that is
 * cleared on detaching. Setters that alter the picture report to the Director, and changes of
 * order only mark the child list, which is sorted when next walked. Actions and timed callbacks
 * live in the Director's managers, keyed by node, and are paused while the node is not running.
 * visit() combines transforms on the way down and draws negative z-orders before the node itself
 * and the others after it.
 */
#include "engine/scene/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The axis-aligned box that rectangle r covers under t.
Rect transformedRect(const Transform& t, const Rect& r) {
    // Two opposite corners are enough because the transform only scales and shifts. A negative
    // scale swaps them: x from 0 to 5 under scale -2 and shift 10 gives 10 and 0, so the box
    // starts at 0 and is 10 wide.
    const Vec2 a = t.apply(r.origin);
    const Vec2 b = t.apply(Vec2(r.maxX(), r.maxY()));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

} // namespace

Node::Node() = default;

Node::~Node() {
    Director::instance().eventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : children_) {
        // The child may live on through another reference, so its pointer to this dying node must
        // go first.
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::init() {
    return true;
}

// --- tree ------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child->localZOrder_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("addChild: null node");
        return;
    }
    // A node has one parent, and a tree has no loops: either would corrupt the walks.
    bool ancestor = false;
    // Starts at this node itself, so adding a node to itself is refused along with adding one of
    // its ancestors.
    for (const Node* n = this; n && !ancestor; n = n->parent_) {
        ancestor = n == child;
    }
    if (child->parent_ || ancestor) {
        log("addChild: refused node \"%s\": it already has a parent or contains this node",
            child->name_.c_str());
        return;
    }
    // This reference is given back by removeChild() or by the destructor.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextArrival_++;
    children_.push_back(child);
    childrenDirty_ = true;
    // markChanged() looks only at this parent's own state, so the child's visibility has to be
    // tested here.
    if (child->visible_) {
        markChanged();
    }
    // Comes last so that the child's hook finds it fully linked. Under a parent that is not
    // running, the child enters later, with the parent's onEnter().
    if (running_) {
        child->onEnter();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) {
        child->tag_ = tag;
    }
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) {
        child->name_ = name;
    }
    addChild(child, localZOrder);
}

void Node::removeChild(Node* child, bool cleanup) {
    // Null is accepted, which lets removeChildByTag() pass on a search that found nothing.
    if (!child || child->parent_ != this) {
        return;
    }
    detachChild(child, cleanup);
    // May destroy the child, so nothing may touch it after this.
    child->release();
}

void Node::detachChild(Node* child, bool cleanup) {
    if (child->visible_) {
        markChanged();
    }
    // Exit and clean up while the child is still in the tree, as its hooks may expect.
    if (running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // Looked up only after the hooks, since they may add or remove siblings and make an earlier
    // position stale.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
    }
    child->parent_ = nullptr;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Tests the list afresh each time, so a child that a hook adds meanwhile is removed as well.
    // Taking the last one spares shifting the rest.
    while (!children_.empty()) {
        removeChild(children_.back(), cleanup);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) {
        // May release the last reference to this node, so no member may be used afterwards.
        parent_->removeChild(this, cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    Node* found = nullptr;
    for (Node* child : children_) {
        // Among children with the same tag the one added first wins, whatever the current sort
        // order: arrivals 7 and 3 give 3.
        if (child->tag_ == tag && (!found || child->orderOfArrival_ < found->orderOfArrival_)) {
            found = child;
        }
    }
    return found;
}

Node* Node::getChildByName(const std::string& name) const {
    Node* found = nullptr;
    for (Node* child : children_) {
        if (child->name_ == name && (!found || child->orderOfArrival_ < found->orderOfArrival_)) {
            found = child;
        }
    }
    return found;
}

void Node::sortChildren() {
    if (!childrenDirty_) {
        return;
    }
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) {
            return a->localZOrder_ < b->localZOrder_;
        }
        // std::sort does not keep equal elements in place; the arrival number settles ties, so
        // siblings at one z-order draw in the order they were added.
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

void Node::forEachInDrawOrder(const std::function<void(Node*)>& visit) {
    sortChildren();
    // The callback may change the tree: walk a retained copy, skipping what was removed.
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    auto it = children.begin();
    // Stops at the first child that is not negative, and the second loop goes on from there:
    // z-orders -1, 0 and 2 give -1, this node, 0, 2.
    for (; it != children.end() && (*it)->localZOrder_ < 0; ++it) {
        if ((*it)->parent_ == this) {
            (*it)->forEachInDrawOrder(visit);
        }
    }
    visit(this);
    for (; it != children.end(); ++it) {
        if ((*it)->parent_ == this) {
            (*it)->forEachInDrawOrder(visit);
        }
    }
}

// --- properties ----------------------------------------------------------------

void Node::markChanged() const {
    // Only the node's own flag is tested, so a change under a hidden ancestor is still reported.
    if (running_ && visible_) {
        Director::instance().markChanged();
    }
}

void Node::setPosition(const Vec2& position) {
    if (position != position_) {
        position_ = position;
        markChanged();
    }
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor != anchor_) {
        anchor_ = anchor;
        markChanged();
    }
}

void Node::setContentSize(const Size& size) {
    if (size != contentSize_) {
        contentSize_ = size;
        markChanged();
    }
}

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScaleX(float scale) {
    if (scale != scaleX_) {
        scaleX_ = scale;
        markChanged();
    }
}

void Node::setScaleY(float scale) {
    if (scale != scaleY_) {
        scaleY_ = scale;
        markChanged();
    }
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) {
        return;
    }
    localZOrder_ = z;
    if (parent_) {
        // The order is kept in the parent's list, so it is the parent that has to sort again.
        // Nothing moves until its next sortChildren().
        parent_->childrenDirty_ = true;
    }
    markChanged();
}

void Node::setVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    // Hiding changes the picture as much as showing does.
    if (running_) {
        // Goes to the Director directly: when hiding, visible_ is already false here, and the
        // node's own markChanged() would drop the report.
        Director::instance().markChanged();
    }
}

void Node::setOpacity(unsigned char opacity) {
    if (opacity != opacity_) {
        opacity_ = opacity;
        markChanged();
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (enabled != cascadeOpacity_) {
        cascadeOpacity_ = enabled;
        markChanged();
    }
}

void Node::setColor(const Color3B& color) {
    if (color != color_) {
        color_ = color;
        markChanged();
    }
}

unsigned char Node::displayedOpacity() const {
    // The chain ends at the first parent that does not cascade, even if nodes above that one do.
    if (!parent_ || !parent_->cascadeOpacity_) {
        return opacity_;
    }
    // An opacity of 128 under a parent shown at 128 gives 16384 / 255, cut to 64. The product is
    // computed as int, so even 255 * 255 fits.
    return static_cast<unsigned char>(opacity_ * parent_->displayedOpacity() / 255);
}

// --- geometry --------------------------------------------------------------------

Transform Node::nodeToParentTransform() const {
    // translate(position) * scale * translate(-anchor * contentSize)
    return {scaleX_, scaleY_, position_.x - anchor_.x * contentSize_.width * scaleX_,
            position_.y - anchor_.y * contentSize_.height * scaleY_};
}

Transform Node::nodeToWorldTransform() const {
    Transform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // The parent goes on the left so that its transform applies after the node's own; swapping
        // the two would scale the wrong offsets.
        t = p->nodeToParentTransform().combine(t);
    }
    return t;
}

Rect Node::boundingBox() const {
    // The result is in the parent's coordinates, with the node's own scale and anchor applied but
    // not those of its children.
    return transformedRect(nodeToParentTransform(), Rect(Vec2(), contentSize_));
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return nodeToWorldTransform().apply(local);
}

// Undoes convertToWorldSpace() where neither scale is zero: with tx 10 and scale 2, world x 110
// becomes 50.
Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    const Transform t = nodeToWorldTransform();
    // A zero scale squashes the node to a line: every world point maps onto its origin.
    const float x = t.scaleX != 0 ? (world.x - t.tx) / t.scaleX : 0;
    const float y = t.scaleY != 0 ? (world.y - t.ty) / t.scaleY : 0;
    return Vec2(x, y);
}

// --- life cycle ------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added by a hook during the walk is entered by
    // addChild() at once.
    running_ = true;
    setCallbacksPaused(false);
    // A child's hook may change the tree: walk a retained copy, skipping what was removed.
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children) {
        // The running_ test keeps a child from entering twice when a hook removed it and added it
        // again, since addChild() has then already entered it.
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
    // Pauses and does not remove, so actions and callbacks go on when the node enters again,
    // unless cleanup() has dropped them.
    setCallbacksPaused(true);
    running_ = false;
}

void Node::viewResized() {
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children) {
        // Children are told whether or not they are running; only those a sibling's override has
        // detached meanwhile are passed over.
        if (child->parent_ == this) {
            child->viewResized();
        }
    }
}

void Node::cleanup() {
    // Removing a child without cleanup skips all this, so its actions and callbacks stay
    // registered for when it is added back.
    stopAllActions();
    unscheduleAllCallbacks();
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children) {
        child->cleanup();
    }
}

// --- actions and callbacks -------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (action) {
        // The last argument asks for a paused start while the node is not running; onEnter() then
        // resumes it. So an action may be given to a node before it joins the scene.
        Director::instance().actionManager()->addAction(action, this, !running_);
    }
    return action;
}

void Node::stopAction(Action* action) {
    if (action) {
        Director::instance().actionManager()->removeAction(action);
    }
}

void Node::stopAllActions() {
    Director::instance().actionManager()->removeAllActionsFromTarget(this);
}

std::size_t Node::numberOfRunningActions() const {
    return Director::instance().actionManager()->numberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate(int priority) {
    Director::instance().scheduler()->scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() {
    Director::instance().scheduler()->unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval) {
    // The callback is registered under this node and the key together, so unschedule() needs the
    // same key on the same node.
    Director::instance().scheduler()->schedule(std::move(callback), this, key, interval, !running_);
}

void Node::unschedule(const std::string& key) {
    Director::instance().scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().scheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::instance().scheduler()->unscheduleAllForTarget(this);
}

void Node::update(float) {}

void Node::pause() {
    // Affects this node only, not its children, and leaves running_ as it is. The next onEnter()
    // lifts the pause.
    setCallbacksPaused(true);
}

void Node::resume() {
    setCallbacksPaused(false);
}

void Node::setCallbacksPaused(bool paused) {
    Director& director = Director::instance();
    if (paused) {
        // Both managers are switched together, so a node's timed callbacks and its actions stop
        // and go on as one.
        director.scheduler()->pauseTarget(this);
        director.actionManager()->pauseTarget(this);
    } else {
        director.scheduler()->resumeTarget(this);
        director.actionManager()->resumeTarget(this);
    }
}

// --- drawing -------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Transform& parentTransform) {
    // Returning here leaves out the whole subtree, so children of a hidden node are not drawn
    // whatever their own flag says.
    if (!visible_) {
        return;
    }
    const Transform world = parentTransform.combine(nodeToParentTransform());
    sortChildren();
    // Index loops: drawing does not change the tree, and must not.
    std::size_t i = 0;
    // The index is kept after the loop: it then points at the first child to be drawn on top of
    // this node.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, world);
    }
    drawSelf(renderer, world);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, world);
    }
}

void Node::drawSelf(Renderer& renderer, const Transform& world) {
    // A node without a size may draw anything (or nothing): it is never skipped.
    const View* view = Director::instance().view();
    const bool sized = contentSize_.width > 0 && contentSize_.height > 0;
    // Skips only this node's own drawing; visit() still goes through the children, as they may lie
    // outside this box. With a view from 0 to 800, a node covering 900 to 950 is not drawn.
    if (!view || !sized ||
        transformedRect(world, Rect(Vec2(), contentSize_)).intersects(view->visibleRect())) {
        draw(renderer, world);
    }
}

// Draws nothing, so a plain Node serves as a container that moves, scales and hides its children
// together.
void Node::draw(Renderer&, const Transform&) {}

} // namespace engine
