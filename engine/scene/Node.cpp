#include "engine/scene/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace engine {

namespace {

// The axis-aligned box that rectangle r covers under t.
Rect transformedRect(const Transform& t, const Rect& r) {
    const Vec2 a = t.apply(r.origin);
    const Vec2 b = t.apply(Vec2(r.maxX(), r.maxY()));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.minX(), b.minX());
    const float y0 = std::min(a.minY(), b.minY());
    return Rect(x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0);
}

bool isFinite(const Rect& r) {
    return std::isfinite(r.minX()) && std::isfinite(r.maxX()) && std::isfinite(r.minY()) &&
           std::isfinite(r.maxY());
}

// The visible rectangle, a little larger, for testing children's extents against it. Extents
// are carried up through each node's own transform, visit()'s test for drawing goes through
// the combined one; near the edge their roundings differ by a few float steps of the
// coordinates and translations involved, and this margin covers that many times over, so a
// child is skipped only when visit() would have drawn nothing of it.
Rect widened(const Rect& visible, const Transform& world) {
    const float far = std::max({std::abs(visible.minX()), std::abs(visible.maxX()),
                                std::abs(visible.minY()), std::abs(visible.maxY())}) +
                      std::abs(world.tx) + std::abs(world.ty);
    const float margin = 1 + far * 1e-4f;
    return Rect(visible.minX() - margin, visible.minY() - margin, visible.size.width + 2 * margin,
                visible.size.height + 2 * margin);
}

} // namespace

Node::Node() = default;

Node::~Node() {
    Director::instance().eventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->staleSlot_ = kFresh;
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
    for (const Node* n = this; n && !ancestor; n = n->parent_) {
        ancestor = n == child;
    }
    if (child->parent_ || ancestor) {
        log("addChild: refused node \"%s\": it already has a parent or contains this node",
            child->name_.c_str());
        return;
    }
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextArrival_++;
    if (!below_) {
        below_ = std::make_unique<ChildExtents>();
    }
    child->indexInParent_ = static_cast<unsigned>(children_.size());
    children_.push_back(child);
    below_->each.emplace_back();
    if (below_->blocks.size() * ChildExtents::kBlock < children_.size()) {
        below_->blocks.emplace_back();
    }
    childrenDirty_ = true;
    child->staleSlot_ = kFresh;
    child->extentChanged();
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
    if (!child || child->parent_ != this) {
        return;
    }
    detachChild(child, cleanup);
    child->release();
}

void Node::detachChild(Node* child, bool cleanup) {
    // Exit and clean up while the child is still in the tree, as its hooks may expect.
    if (running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        below_->each.erase(below_->each.begin() + (it - children_.begin()));
        children_.erase(it);
        below_->moved = true; // the indices and unions follow once, however many leave
    }
    if (child->staleSlot_ != kFresh) {
        // The last stale child takes its slot: a whole level leaving costs what it has.
        std::vector<Node*>& stale = below_->stale;
        stale[child->staleSlot_] = stale.back();
        stale[child->staleSlot_]->staleSlot_ = child->staleSlot_;
        stale.pop_back();
        child->staleSlot_ = kFresh;
    }
    child->parent_ = nullptr;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) {
        removeChild(children_.back(), cleanup);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    Node* found = nullptr;
    for (Node* child : children_) {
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
    if (below_->moved) {
        reindexChildren(); // each child's index must name its extent's slot
    }
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) {
            return a->localZOrder_ < b->localZOrder_;
        }
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
    std::vector<Extent> sorted(children_.size());
    for (std::size_t i = 0; i < children_.size(); ++i) {
        sorted[i] = below_->each[children_[i]->indexInParent_];
    }
    below_->each.swap(sorted);
    reindexChildren();
}

void Node::reindexChildren() {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->indexInParent_ = static_cast<unsigned>(i);
    }
    // Touching every child anyway: a chance to shrink the unions to what is there.
    ChildExtents& below = *below_;
    below.blocks.assign((children_.size() + ChildExtents::kBlock - 1) / ChildExtents::kBlock,
                        Extent());
    below.all = Extent();
    for (std::size_t i = 0; i < children_.size(); ++i) {
        below.blocks[i / ChildExtents::kBlock].include(below.each[i]);
        below.all.include(below.each[i]);
    }
    below.moved = false;
}

void Node::forEachInDrawOrder(const std::function<void(Node*)>& visit) {
    sortChildren();
    auto it = children_.begin();
    for (; it != children_.end() && (*it)->localZOrder_ < 0; ++it) {
        (*it)->forEachInDrawOrder(visit);
    }
    visit(this);
    for (; it != children_.end(); ++it) {
        (*it)->forEachInDrawOrder(visit);
    }
}

// --- properties ----------------------------------------------------------------

// The setters mark the extent only on a change: frame animations set the same size each frame.

void Node::setPosition(const Vec2& position) {
    if (position != position_) {
        position_ = position;
        extentChanged();
    }
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor != anchor_) {
        anchor_ = anchor;
        extentChanged();
    }
}

void Node::setContentSize(const Size& size) {
    if (size != contentSize_) {
        contentSize_ = size;
        extentChanged();
    }
}

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScaleX(float scale) {
    if (scale != scaleX_) {
        scaleX_ = scale;
        extentChanged();
    }
}

void Node::setScaleY(float scale) {
    if (scale != scaleY_) {
        scaleY_ = scale;
        extentChanged();
    }
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) {
        return;
    }
    localZOrder_ = z;
    if (parent_) {
        parent_->childrenDirty_ = true;
    }
}

unsigned char Node::displayedOpacity() const {
    if (!parent_ || !parent_->cascadeOpacity_) {
        return opacity_;
    }
    return static_cast<unsigned char>(opacity_ * parent_->displayedOpacity() / 255);
}

// --- geometry --------------------------------------------------------------------

Transform Node::nodeToParentTransform() const {
    return placement();
}

Transform Node::placement() const {
    // translate(position) * scale * translate(-anchor * contentSize)
    return {scaleX_, scaleY_, position_.x - anchor_.x * contentSize_.width * scaleX_,
            position_.y - anchor_.y * contentSize_.height * scaleY_};
}

Transform Node::nodeToWorldTransform() const {
    Transform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        t = p->nodeToParentTransform().combine(t);
    }
    return t;
}

Rect Node::boundingBox() const {
    return transformedRect(nodeToParentTransform(), Rect(Vec2(), contentSize_));
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return nodeToWorldTransform().apply(local);
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    const Transform t = nodeToWorldTransform();
    // A zero scale squashes the node to a line: every world point maps onto its origin.
    const float x = t.scaleX != 0 ? (world.x - t.tx) / t.scaleX : 0;
    const float y = t.scaleY != 0 ? (world.y - t.ty) / t.scaleY : 0;
    return Vec2(x, y);
}

// --- life cycle ------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    setCallbacksPaused(false);
    // A child's hook may change the tree: walk a retained copy, skipping what was removed.
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children) {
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
    setCallbacksPaused(true);
    running_ = false;
}

void Node::viewResized() {
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children) {
        if (child->parent_ == this) {
            child->viewResized();
        }
    }
}

void Node::cleanup() {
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
    setCallbacksPaused(true);
}

void Node::resume() {
    setCallbacksPaused(false);
}

void Node::setCallbacksPaused(bool paused) {
    Director& director = Director::instance();
    if (paused) {
        director.scheduler()->pauseTarget(this);
        director.actionManager()->pauseTarget(this);
    } else {
        director.scheduler()->resumeTarget(this);
        director.actionManager()->resumeTarget(this);
    }
}

// --- drawing -------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Transform& parentTransform) {
    if (!visible_) {
        return;
    }
    const Transform world = parentTransform.combine(nodeToParentTransform());
    sortChildren();
    refreshChildExtents();
    const View* view = Director::instance().view();
    const Rect visible = view ? view->visibleRect() : Rect();
    const Rect reach = widened(visible, world);
    // Children from..to in order, skipping each block and each child that cannot show.
    const auto visitChildren = [&](std::size_t from, std::size_t to) {
        constexpr std::size_t kBlock = ChildExtents::kBlock;
        for (std::size_t i = from; i < to;) {
            const std::size_t blockEnd = std::min(to, (i / kBlock + 1) * kBlock);
            if (view && !below_->blocks[i / kBlock].mayShow(world, reach)) {
                i = blockEnd;
                continue;
            }
            for (; i < blockEnd; ++i) {
                if (!view || below_->each[i].mayShow(world, reach)) {
                    children_[i]->visit(renderer, world);
                }
            }
        }
    };
    std::size_t behind = 0;
    while (behind < children_.size() && children_[behind]->localZOrder_ < 0) {
        ++behind;
    }
    visitChildren(0, behind);
    // A node without a size may draw anything (or nothing): it is never culled.
    const bool sized = contentSize_.width > 0 && contentSize_.height > 0;
    if (!view || !sized || transformedRect(world, Rect(Vec2(), contentSize_)).intersects(visible)) {
        draw(renderer, world);
    }
    visitChildren(behind, children_.size());
}

void Node::draw(Renderer&, const Transform&) {}

Node::DrawReach Node::drawReach() const {
    if (contentSize_.width > 0 && contentSize_.height > 0) {
        return DrawReach::ContentBox;
    }
    return typeid(*this) == typeid(Node) ? DrawReach::Nothing : DrawReach::Anywhere;
}

void Node::Extent::include(const Extent& other) {
    if (kind == Kind::Unbounded || other.kind == Kind::Empty) {
        return;
    }
    if (kind == Kind::Empty || other.kind == Kind::Unbounded) {
        *this = other;
        return;
    }
    box = unite(box, other.box);
}

bool Node::Extent::mayShow(const Transform& world, const Rect& reach) const {
    switch (kind) {
    case Kind::Empty:
        return false;
    case Kind::Box:
        return transformedRect(world, box).intersects(reach);
    case Kind::Unbounded:
        break;
    }
    return true;
}

void Node::extentChanged() {
    for (Node* n = this; n->parent_ && n->staleSlot_ == kFresh; n = n->parent_) {
        std::vector<Node*>& stale = n->parent_->below_->stale;
        n->staleSlot_ = stale.size();
        stale.push_back(n);
    }
}

void Node::refreshChildExtents() {
    if (!below_) {
        return;
    }
    ChildExtents& below = *below_;
    if (below.moved) {
        reindexChildren();
    }
    for (Node* child : below.stale) {
        child->staleSlot_ = kFresh;
        const std::size_t i = child->indexInParent_;
        below.each[i] = child->extentInParent();
        below.blocks[i / ChildExtents::kBlock].include(below.each[i]);
        below.all.include(below.each[i]);
    }
    below.stale.clear();
}

Node::Extent Node::extentInParent() {
    // Always first, so that no stale node is left under a fresh one.
    refreshChildExtents();
    const DrawReach reach = drawReach();
    Extent local = below_ ? below_->all : Extent();
    if (reach == DrawReach::Anywhere || local.kind == Extent::Kind::Unbounded) {
        return {Extent::Kind::Unbounded, Rect()};
    }
    if (reach == DrawReach::ContentBox) {
        local.include({Extent::Kind::Box, Rect(Vec2(), contentSize_)});
    }
    if (local.kind == Extent::Kind::Empty) {
        return local;
    }
    const Rect box = transformedRect(placement(), local.box);
    // A NaN would fall out of the unions' min/max, where visit() draws such a node.
    return {isFinite(box) ? Extent::Kind::Box : Extent::Kind::Unbounded, box};
}

} // namespace engine
