/*
 * Makes the SDL renderer for a window, trying an accelerated one first and a software one second,
 * and wraps whichever succeeds.
 */
#include "engine/backend/WindowRenderer.h"

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<WindowRenderer> WindowRenderer::create(SDL_Window* window) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        log("Renderer: no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log("Renderer: cannot draw into the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    // Asking for vsync does not guarantee it, so the flags the renderer reports decide; a failed
    // query counts as no vsync.
    const bool vsync =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    return std::unique_ptr<WindowRenderer>(new WindowRenderer(renderer, vsync));
}

} // namespace engine
