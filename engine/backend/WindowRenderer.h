#pragma once

#include "engine/backend/SdlRenderer.h"

#include <memory>

namespace engine {

// Draws into an SDL window: accelerated and synchronised with the display where the
// machine allows, SDL's software renderer otherwise. Output size follows the window.
class WindowRenderer : public SdlRenderer {
public:
    // nullptr (after a log line) when no renderer can be made for the window.
    static std::unique_ptr<WindowRenderer> create(SDL_Window* window);

    // True when presenting waits for the display's refresh.
    bool hasVsync() const { return vsync_; }

private:
    WindowRenderer(SDL_Renderer* renderer, bool vsync) : SdlRenderer(renderer), vsync_(vsync) {}
    bool vsync_;
};

} // namespace engine
