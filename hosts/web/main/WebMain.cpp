// The page's entry: main() reads the command line the page gives (the desktop's flags, plus
// --fast for replays), opens the game on the canvas and runs it on requestAnimationFrame.
// The page's own script (page/page.js) reaches the host through the exported functions below.

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "hosts/desktop/Options.h"
#include "hosts/web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

extern "C" {
// page/library.js
void berry_page_error(const char* message);
void berry_page_finished(int quit);
int berry_page_wants_readback();
}

namespace {

std::unique_ptr<web::WebHost>& host() {
    static std::unique_ptr<web::WebHost> instance;
    return instance;
}

EM_BOOL onFrame(double nowMs, void*) {
    if (host() && host()->frame(nowMs)) {
        return EM_TRUE;
    }
    // The player's own quit, not the end of the frames a test asked for.
    berry_page_finished(engine::Director::instance().hasEnded() ? 1 : 0);
    return EM_FALSE;
}

bool makeContext() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.majorVersion = 1;
    // Tests read frames back; a player's page lets the browser drop them after showing.
    attrs.preserveDrawingBuffer = berry_page_wants_readback() ? EM_TRUE : EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context("#canvas", &attrs);
    if (context <= 0) {
        return false;
    }
    emscripten_webgl_make_context_current(context);
    return true;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void berry_resize(int width, int height) {
    if (host()) {
        host()->resize(width, height);
    }
}

EMSCRIPTEN_KEEPALIVE void berry_touch(int kind, int id, float x, float y) {
    if (host()) {
        host()->touch(kind, id, x, y);
    }
}

EMSCRIPTEN_KEEPALIVE void berry_key(const char* code, int down) {
    if (host() && code) {
        host()->key(code, down != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void berry_set_away(int away) {
    if (host()) {
        host()->setAway(away != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void berry_context_restored() {
    if (host()) {
        host()->contextRestored();
    }
}

EMSCRIPTEN_KEEPALIVE const char* berry_widget_box(const char* name) {
    static std::string box;
    box = name ? web::WebHost::widgetBox(name) : std::string();
    return box.c_str();
}

EMSCRIPTEN_KEEPALIVE double berry_steps_run() {
    return host() ? static_cast<double>(host()->stepsRun()) : 0;
}

EMSCRIPTEN_KEEPALIVE double berry_dropped_steps() {
    return host() ? static_cast<double>(host()->droppedSteps()) : 0;
}

} // extern "C"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto fastFlag = std::find(args.begin(), args.end(), "--fast");
    const bool fast = fastFlag != args.end();
    if (fast) {
        args.erase(fastFlag);
    }
    std::string error;
    desktop::Options options = desktop::Options::parse(args, error);
    if (!error.empty()) {
        berry_page_error(("berry-run: " + error).c_str());
        return 1;
    }
    // The page mounts the browser's storage here before main runs.
    if (options.dataDir.empty()) {
        options.dataDir = "/data/";
    }
    if (!makeContext()) {
        berry_page_error("This browser gives the page no WebGL.");
        return 1;
    }
    host() = std::make_unique<web::WebHost>(options, fast);
    if (!host()->open(error)) {
        berry_page_error(("berry-run: " + error).c_str());
        host().reset();
        return 1;
    }
    emscripten_request_animation_frame_loop(onFrame, nullptr);
    return 0;
}
