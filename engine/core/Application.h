#pragma once

namespace engine {

// The app's entry into the engine. Exactly one exists per process: the
// constructor registers it, the host reaches it through instance() and calls
// the hooks, all on the main thread.
class Application {
public:
    // The registered application, or nullptr before one is made.
    static Application* instance();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    // Before the GL surface is made: the app sets View::setGLContextAttrs here.
    virtual void initGLContextAttrs();
    // Once, after the surface exists: set up the view and run the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();

protected:
    // Aborts when another application is alive: a second one is a programming error.
    Application();
};

} // namespace engine
