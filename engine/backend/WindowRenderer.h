#pragma once

#include "engine/backend/SdlRenderer.h"

#include <memory>

namespace engine {

// Draws into an SDL window: accelerated and synchronised with the display where the
// machine allows, SDL's software renderer otherwise. Output size follows the window.
// It is made in two steps so that the game's first screen can be built, and its images
// decode, while the GPU's driver starts: until start(), images and text are loaded as for a
// GPU and nothing is drawn.
class WindowRenderer : public SdlRenderer {
public:
    static std::unique_ptr<WindowRenderer> create(SDL_Window* window);
    // Makes the window's SDL renderer; false (after a log line) when none can be made.
    [[nodiscard]] bool start();

    Size outputSize() const override;
    // True when presenting waits for the display's refresh.
    bool hasVsync() const { return vsync_; }

private:
    explicit WindowRenderer(SDL_Window* window) : SdlRenderer(nullptr), window_(window) {}
    SDL_Window* window_;
    bool started_ = false;
    bool vsync_ = false;
};

} // namespace engine
