/*
 * Runs the frame loop and owns the scenes and services it drives. Calls from the host and the
 * nodes mostly queue input or set flags, which the next mainLoop() acts on; a replacement scene
 * likewise waits in next_ until the swap. When only changes are drawn, the scene is recorded into
 * recorded_, compared with kept_, and replayed to the renderer from kept_.
 */
#include "engine/core/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainQueue.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"

namespace engine {

Director& Director::instance() {
    // Never destroyed: nodes that outlive main() still unregister from it in their destructors.
    static Director* director = new Director();
    return *director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

// Defined here because the unique_ptr members need the complete service types to delete them, and
// the header only declares those.
Director::~Director() = default;

// --- scenes ------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        return;
    }
    if (running_ || next_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    // Giving the waiting scene again must change nothing: further down it would be cleaned up as
    // the dropped one while still due to enter.
    if (!scene || scene == next_.get()) {
        return;
    }
    RefPtr<Scene> dropped = next_;
    next_ = scene;
    if (dropped) {
        dropped->cleanup(); // it never entered, but its nodes may have scheduled work
    }
}

void Director::swapScene() {
    if (!next_) {
        return;
    }
    // This reference keeps the old scene alive through its exit and cleanup, and until the new one
    // has entered.
    RefPtr<Scene> old = running_;
    running_.reset();
    if (old) {
        old->onExit();
        old->cleanup();
    }
    running_ = next_;
    // Emptied before onEnter(), so that a scene the new one asks for while entering stays in next_
    // for the next frame's swap.
    next_.reset();
    running_->onEnter();
    markChanged();
}

// --- the frame -------------------------------------------------------------------

void Director::mainLoop(float dt) {
    MainQueue::instance().runPending();
    deliverInput();
    scheduler_->update(dt);
    actionManager_->update(dt);
    if (actionManager_->lastUpdateMayShow()) {
        markChanged();
    }
    // After the updates, so no scene is torn down while they run, and before drawing, so a new
    // scene can show in the frame it enters.
    swapScene();
    if (settings_.renderer && (settings_.renderEveryFrame || settings_.renderNext)) {
        render();
    }
    // Cleared even when nothing was drawn: a request covers this frame only and does not carry
    // over.
    settings_.renderNext = false;
    // Drained after drawing, so objects autoreleased during the updates can still be used by the
    // draw.
    AutoreleasePool::instance().drain();
    ++settings_.frames;
}

void Director::render() {
    Renderer& renderer = *settings_.renderer;
    if (!settings_.drawOnlyChanges) {
        drawScene(renderer);
        settings_.lastDrawn = true;
        return;
    }
    if (settings_.displayStats) {
        settings_.redraw = settings_.changed = true; // the readout counts the frames drawn
    }
    settings_.lastDrawn = keepFrame();
    if (!settings_.lastDrawn) {
        ++settings_.skipped;
    } else if (!settings_.drawLater) {
        kept_.replay(renderer);
    }
}

void Director::drawScene(Renderer& renderer) {
    if (view_) {
        const Vec2 offset = view_->viewportOffset();
        renderer.setViewMapping(view_->scale(), offset.x, offset.y);
    }
    renderer.beginFrame(settings_.clearColor);
    if (running_) {
        running_->visit(renderer, Transform{});
    }
    renderer.endFrame();
}

bool Director::keepFrame() {
    // This test makes a still scene cheap: with neither flag set, the nodes are not even visited.
    if (!settings_.changed && !settings_.redraw) {
        return false;
    }
    // Cleared first: a change made while drawing (a label measuring its new text) has the
    // next frame looked at again, which costs a walk and draws nothing when it showed here.
    settings_.changed = false;
    recorded_.begin(*settings_.renderer);
    drawScene(recorded_);
    // A redraw request skips the comparison, since the display needs the picture even if it is
    // identical. Otherwise an equal recording leaves kept_ as it was.
    if (!settings_.redraw && recorded_.showsTheSameAs(kept_)) {
        return false;
    }
    settings_.redraw = false;
    std::swap(kept_, recorded_);
    return true;
}

void Director::drawFrame() {
    if (!settings_.renderer) {
        return;
    }
    // The result is ignored on purpose: the surface wants a picture even when nothing changed, and
    // kept_ holds the right one either way.
    keepFrame();
    kept_.replay(*settings_.renderer);
}

void Director::setClearColor(Color4B color) {
    // Setting the same colour again, even every frame, does not cause the scene to be looked at
    // again.
    if (!(color == settings_.clearColor)) {
        settings_.clearColor = color;
        markChanged();
    }
}

// --- view --------------------------------------------------------------------------

void Director::setView(View* view) {
    view_ = view;
    requestRedraw();
}

void Director::resizeFrame(Size frameSize) {
    if (!view_ || view_->frameSize() == frameSize) {
        return;
    }
    // The view takes the new size before the scenes are told, so their viewResized() hooks read
    // the new sizes from the director.
    view_->setFrameSize(frameSize);
    requestRedraw();
    // Retained: a node's hook may replace the scene.
    const RefPtr<Scene> running = running_;
    const RefPtr<Scene> next = next_;
    for (Scene* scene : {running.get(), next.get()}) {
        if (scene) {
            scene->viewResized();
        }
    }
}

Size Director::winSize() const {
    return view_ ? view_->designResolutionSize() : Size();
}

Size Director::visibleSize() const {
    return view_ ? view_->visibleSize() : Size();
}

Vec2 Director::visibleOrigin() const {
    return view_ ? view_->visibleOrigin() : Vec2();
}

// --- input ---------------------------------------------------------------------------

void Director::queueTouch(TouchKind kind, int id, Vec2 designPoint) {
    input_.push_back({InputEvent::Kind::Touch, KeyCode::None, false, kind, id, designPoint});
}

void Director::queueTouchFromWindow(TouchKind kind, int id, Vec2 windowPixel) {
    // Converted when queued, so the point follows the view as it was at the touch, even if the
    // view changes before delivery. Without a view the pixel is taken as the design point.
    queueTouch(kind, id, view_ ? view_->convertWindowToDesign(windowPixel) : windowPixel);
}

void Director::queueKey(KeyCode code, bool pressed) {
    // Fields that a kind of event does not use get fillers; deliverInput() reads only those that
    // belong to the kind.
    input_.push_back({InputEvent::Kind::Key, code, pressed, TouchKind::Began, 0, Vec2()});
}

void Director::queuePointerMoved() {
    input_.push_back(
        {InputEvent::Kind::PointerMoved, KeyCode::None, false, TouchKind::Moved, 0, Vec2()});
}

void Director::deliverInput() {
    // Input queued by a handler waits for the next frame.
    std::vector<InputEvent> input;
    // Swapped rather than walked in place, because a handler that queues input would grow the
    // vector under the loop.
    input.swap(input_);
    // Menus show a focus ring only while keys are in use.
    const bool keys = eventDispatcher_->keysInUse();
    for (const InputEvent& event : input) {
        switch (event.what) {
        case InputEvent::Kind::Key:
            eventDispatcher_->dispatchKey(event.code, event.pressed);
            break;
        case InputEvent::Kind::Touch:
            eventDispatcher_->dispatchTouch(event.kind, event.id, event.point);
            break;
        case InputEvent::Kind::PointerMoved:
            eventDispatcher_->dispatchPointerMoved();
            break;
        }
    }
    // Compared over the whole batch, so a switch to keys and back within one frame marks nothing.
    if (keys != eventDispatcher_->keysInUse()) {
        markChanged();
    }
}

// --- reset -----------------------------------------------------------------------------

void Director::reset() {
    input_.clear();
    RefPtr<Scene> old = running_;
    RefPtr<Scene> next = next_;
    // Both members are emptied before the hooks run, so those see no running scene; the local
    // references keep the scenes alive until they are dropped below.
    running_.reset();
    next_.reset();
    if (old) {
        old->onExit();
        old->cleanup();
    }
    if (next) {
        next->cleanup();
    }
    // The scenes go while the dispatcher, scheduler and action manager are still in place, since
    // node destructors unregister from them.
    old.reset();
    next.reset();
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setKeysInUse(false);
    // New services first, so destructors run by dropping the old ones find working ones.
    std::unique_ptr<ActionManager> actions = std::move(actionManager_);
    std::unique_ptr<Scheduler> scheduler = std::move(scheduler_);
    actionManager_ = std::make_unique<ActionManager>();
    scheduler_ = std::make_unique<Scheduler>();
    actions.reset();
    scheduler.reset();
    AutoreleasePool::instance().drain();
    view_.reset();
    kept_ = DrawList();
    recorded_ = DrawList();
    // Put back last, so that any flags or counts changed by the teardown above are overwritten
    // too.
    settings_ = Settings{};
}

} // namespace engine
