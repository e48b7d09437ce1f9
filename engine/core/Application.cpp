/*
 * Keeps the live Application in a function-local static pointer that the constructor sets, the
 * destructor clears and instance() reads. The hooks with empty bodies let an app override just the
 * ones it needs.
 */
#include "engine/core/Application.h"

#include "engine/base/Log.h"

#include <cstdlib>

namespace engine {

namespace {

Application*& registered() {
    static Application* application = nullptr;
    return application;
}

} // namespace

Application* Application::instance() {
    return registered();
}

Application::Application() {
    if (registered()) {
        platformLog(LogPriority::Error, "engine", "a second Application was created");
        std::abort();
    }
    registered() = this;
}

Application::~Application() {
    if (registered() == this) {
        registered() = nullptr;
    }
}

void Application::initGLContextAttrs() {}

void Application::applicationDidEnterBackground() {}

void Application::applicationWillEnterForeground() {}

} // namespace engine
