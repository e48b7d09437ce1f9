#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/DrawList.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Touch.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class View;

// Runs the scene and the frame. One per process, on the main thread.
//
// mainLoop(dt), in this order: work posted to the MainQueue; queued input; the
// scheduler (node updates and keyed callbacks); the actions; the swap to a
// scene given to replaceScene; drawing, when a renderer is set and this frame
// is to be drawn (and, with setDrawOnlyChanges, differs from the last drawn);
// the autorelease pool.
class Director {
public:
    static Director& instance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- scenes -------------------------------------------------------------
    // Enters the scene at once when none runs yet; otherwise the same as replaceScene.
    void runWithScene(Scene* scene);
    // The swap happens between frames: the old scene exits, is cleaned up and released.
    void replaceScene(Scene* scene);
    Scene* runningScene() const { return running_.get(); }

    // --- the frame ------------------------------------------------------------
    void mainLoop(float dt);
    std::uint64_t frameCount() const { return settings_.frames; }

    // The host does not call mainLoop while animation is stopped.
    void stopAnimation() { settings_.animating = false; }
    void startAnimation() { settings_.animating = true; }
    bool isAnimating() const { return settings_.animating; }
    // Asks the host to finish; it stops calling mainLoop and calls reset().
    void end() { settings_.ended = true; }
    bool hasEnded() const { return settings_.ended; }

    void setAnimationInterval(double seconds) { settings_.animationInterval = seconds; }
    double animationInterval() const { return settings_.animationInterval; }
    // The host shows frame statistics while this is on.
    void setDisplayStats(bool display) { settings_.displayStats = display; }
    bool isDisplayStats() const { return settings_.displayStats; }

    // --- drawing --------------------------------------------------------------
    // Not owned; nullptr draws nothing.
    void setRenderer(Renderer* renderer) {
        settings_.renderer = renderer;
        requestRedraw();
    }
    Renderer* renderer() const { return settings_.renderer; }
    // When off, only frames announced with setNextFrameRendered() are drawn (headless runs).
    void setRenderEveryFrame(bool every) { settings_.renderEveryFrame = every; }
    void setNextFrameRendered() { settings_.renderNext = true; }
    void setClearColor(Color4B color);

    // --- drawing only what changed -----------------------------------------------
    // For a host that shows its frames on a display (window, phone, web page): a frame due to
    // be drawn is drawn only when something that shows has changed since the last frame
    // drawn, and then only when it draws otherwise than that frame did (a change out of
    // view draws nothing new); else it is skipped, neither drawn nor presented, and the
    // display goes on showing the last. Off (headless runs, screenshots, tests), every frame
    // due is drawn as it always was.
    void setDrawOnlyChanges(bool on) { settings_.drawOnlyChanges = on; }
    // Something that shows may have changed: the nodes of the running scene call this from
    // their setters, the scene swap and the view when they change, the frame's actions when
    // they step a shown node; the next frame due is looked at again.
    void markChanged() { settings_.changed = true; }
    bool hasChanged() const { return settings_.changed; }
    // The display lost its picture or shows it otherwise (exposed, resized, full screen, a
    // new GL context): the next frame due is drawn and presented whatever it draws.
    void requestRedraw() { settings_.redraw = settings_.changed = true; }
    // Whether the last frame due to be drawn was drawn (with drawLater, kept to be drawn).
    bool lastFrameDrawn() const { return settings_.lastDrawn; }
    // Frames due to be drawn that were skipped, since the start or reset().
    std::uint64_t skippedFrames() const { return settings_.skipped; }
    // For a host that draws in its surface's own callback (the phone): a frame due that is
    // not skipped is kept rather than drawn, and drawFrame() draws it when the surface asks.
    void setDrawLater(bool later) { settings_.drawLater = later; }
    // Draws the last frame kept, made again first if something changed since: for a surface
    // that asks for a picture of its own accord, it is always the scene as it stands.
    void drawFrame();

    // --- view -----------------------------------------------------------------
    void setView(View* view);
    View* view() const { return view_.get(); }
    // The window or surface now has frameSize output pixels: the view's policy is applied
    // again and the running scene (and one waiting to be swapped in) hears viewResized(), so
    // its screens look as if they had been made at this size. Nothing happens when the size
    // is unchanged. Between frames only.
    void resizeFrame(Size frameSize);
    // Design size; visible part of it; its origin. Zero without a view.
    Size winSize() const;
    Size visibleSize() const;
    Vec2 visibleOrigin() const;

    // --- services ---------------------------------------------------------------
    Scheduler* scheduler() const { return scheduler_.get(); }
    ActionManager* actionManager() const { return actionManager_.get(); }
    EventDispatcher* eventDispatcher() const { return eventDispatcher_.get(); }

    // --- input from the host, delivered at the start of the next frame -----------
    void queueTouch(TouchKind kind, int id, Vec2 designPoint);
    // A window pixel (origin top left, y down), converted through the view.
    void queueTouchFromWindow(TouchKind kind, int id, Vec2 windowPixel);
    void queueKey(KeyCode code, bool pressed);
    void queuePointerMoved();

    // Back to the state of a fresh process: scenes exited and released, every schedule,
    // action, listener and queued input dropped, flags and counters reset. Not from inside
    // a frame.
    void reset();

private:
    struct InputEvent {
        enum class Kind { Key, Touch, PointerMoved } what;
        KeyCode code;
        bool pressed;
        TouchKind kind;
        int id;
        Vec2 point;
    };

    Director();
    ~Director();
    void deliverInput();
    void swapScene();
    void render();
    // The view's mapping, the clear and the running scene, drawn into `renderer`.
    void drawScene(Renderer& renderer);
    // Records the frame when something changed; true when it draws otherwise than the
    // frame kept before (or a redraw was asked for), and is now the kept one.
    bool keepFrame();

    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    RefPtr<View> view_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::vector<InputEvent> input_;
    DrawList kept_;     // the frame last drawn (or kept to be drawn)
    DrawList recorded_; // the frame being looked at, compared with kept_
    // What reset() puts back, with the values of a fresh process.
    struct Settings {
        Renderer* renderer = nullptr;
        Color4B clearColor{0, 0, 0, 255};
        std::uint64_t frames = 0;
        double animationInterval = 1.0 / 60;
        bool animating = true;
        bool ended = false;
        bool displayStats = false;
        bool renderEveryFrame = true;
        bool renderNext = false;
        bool drawOnlyChanges = false;
        bool drawLater = false;
        bool changed = true;
        bool redraw = true;
        bool lastDrawn = false;
        std::uint64_t skipped = 0;
    };
    Settings settings_;
};

} // namespace engine
