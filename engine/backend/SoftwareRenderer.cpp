#include "engine/backend/SoftwareRenderer.h"

#include "engine/base/Log.h"

#include <SDL_image.h>

namespace engine {

std::unique_ptr<SoftwareRenderer> SoftwareRenderer::create(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("Renderer: cannot make a %d x %d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("Renderer: cannot make a software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SoftwareRenderer>(new SoftwareRenderer(renderer, surface));
}

bool SoftwareRenderer::savePng(const std::string& path) const {
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        log("Renderer: cannot write \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine
