/*
 * Draws into a window, on the GPU if possible and otherwise in software. An object from create has
 * no SDL renderer until start succeeds, and until then its output size is the window's.
 */
#include "engine/backend/WindowRenderer.h"

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<WindowRenderer> WindowRenderer::create(SDL_Window* window) {
    return std::unique_ptr<WindowRenderer>(new WindowRenderer(window));
}

bool WindowRenderer::start() {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        log("Renderer: no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log("Renderer: cannot draw into the window: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    // Asking for vsync does not ensure it, so the flag is read back from the renderer made.
    vsync_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    // moveTo owns the renderer from here and frees it on failure, so nothing is destroyed here.
    started_ = moveTo(renderer, nullptr);
    return started_;
}

Size WindowRenderer::outputSize() const {
    if (started_) {
        return SdlRenderer::outputSize();
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

} // namespace engine
