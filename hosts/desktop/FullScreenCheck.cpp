#include "hosts/desktop/FullScreenCheck.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace desktop {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

// Xlib's calls, from the library SDL has loaded for itself: the game links no X library.
struct Xlib {
    void* library;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XDefaultRootWindow) rootWindow = nullptr;
    decltype(&XGetWindowProperty) getProperty = nullptr;
    decltype(&XFree) free = nullptr;

    Xlib() : library(SDL_LoadObject("libX11.so.6")) {
        if (!library) {
            return;
        }
        internAtom =
            reinterpret_cast<decltype(internAtom)>(SDL_LoadFunction(library, "XInternAtom"));
        rootWindow =
            reinterpret_cast<decltype(rootWindow)>(SDL_LoadFunction(library, "XDefaultRootWindow"));
        getProperty = reinterpret_cast<decltype(getProperty)>(
            SDL_LoadFunction(library, "XGetWindowProperty"));
        free = reinterpret_cast<decltype(free)>(SDL_LoadFunction(library, "XFree"));
    }
    ~Xlib() {
        if (library) {
            SDL_UnloadObject(library);
        }
    }
    Xlib(const Xlib&) = delete;
    Xlib& operator=(const Xlib&) = delete;
    bool loaded() const { return internAtom && rootWindow && getProperty && free; }
};

// The root window's 32-bit list property `name` of `type`, as unsigned longs (Xlib's form).
template <typename Visit>
void readRootList(const Xlib& x, Display* display, const char* name, Atom type, Visit visit) {
    const Atom property = x.internAtom(display, name, True);
    if (property == None) {
        return; // nobody ever named it: no window manager set it
    }
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (x.getProperty(display, x.rootWindow(display), property, 0, 4096, False, type, &actualType,
                      &format, &count, &after, &data) != Success) {
        return;
    }
    if (data && actualType == type && format == 32) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            visit(items[i]);
        }
    }
    if (data) {
        x.free(data);
    }
}

// A window manager that follows the desktop conventions (EWMH) marks itself on the root
// window and lists there the window states it handles, full screen among them.
bool windowManagerOffersFullScreen(Display* display) {
    const Xlib x;
    if (!x.loaded()) {
        return true; // cannot ask: SDL's answer as it stands
    }
    bool marked = false;
    readRootList(x, display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW,
                 [&](unsigned long window) { marked = marked || window != None; });
    const Atom fullScreen = x.internAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    bool listed = false;
    readRootList(x, display, "_NET_SUPPORTED", XA_ATOM, [&](unsigned long atom) {
        listed = listed || (fullScreen != None && atom == fullScreen);
    });
    return marked && listed;
}

#endif

} // namespace

bool FullScreenCheck::available(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        return windowManagerOffersFullScreen(info.info.x11.display);
    }
#endif
    (void)window;
    return true;
}

} // namespace desktop
