#pragma once

struct SDL_Window;

namespace desktop {

// Whether the desktop can show `window` full screen. Under X11 the window manager does it
// when SDL asks; one that does not offer it (none, twm) leaves the window as it was, while
// SDL reports the display's size as if it had switched. Elsewhere SDL does it itself.
class FullScreenCheck {
public:
    FullScreenCheck() = delete;

    static bool available(SDL_Window* window);
};

} // namespace desktop
