/*
 * Draws into a surface in memory and gives the frame out as RGBA32 pixels or a PNG file. create
 * and resize both get a surface and renderer from makeTarget and pass them to the base class,
 * which owns them; surface_ is a second pointer to the same surface. rgba_ belongs to this class
 * and is a converted copy marked with the frame it was made from.
 */
#include "engine/backend/SoftwareRenderer.h"

#include "engine/backend/PngWriter.h"
#include "engine/base/Log.h"
#include "engine/platform/WriteFileAtomically.h"

#include <vector>

namespace engine {

namespace {

// A surface of that size and a software renderer drawing into it; false after a log line.
bool makeTarget(int width, int height, SDL_Surface*& surface, SDL_Renderer*& renderer) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SoftwareRenderer::kDrawFormat);
    if (!surface) {
        log("Renderer: cannot make a %d x %d surface: %s", width, height, SDL_GetError());
        return false;
    }
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("Renderer: cannot make a software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SoftwareRenderer> SoftwareRenderer::create(int width, int height) {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (!makeTarget(width, height, surface, renderer)) {
        return nullptr;
    }
    return std::unique_ptr<SoftwareRenderer>(new SoftwareRenderer(renderer, surface));
}

bool SoftwareRenderer::resize(int width, int height) {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // If makeTarget fails, it has freed its surface and moveTo does not run; if moveTo fails, it
    // has freed both new objects. Nothing is left to clean up here.
    if (!makeTarget(width, height, surface, renderer) || !moveTo(renderer, surface)) {
        return false;
    }
    surface_ = surface;
    return true;
}

SDL_Surface* SoftwareRenderer::surface() const {
    // Converts once per finished frame, and again after a conversion that failed. The earlier copy
    // is freed, so a pointer from an older frame must not be used.
    if (!rgba_ || rgbaFrame_ != framesDrawn()) {
        SDL_FreeSurface(rgba_);
        rgba_ = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
        rgbaFrame_ = framesDrawn();
    }
    return rgba_;
}

SoftwareRenderer::~SoftwareRenderer() {
    SDL_FreeSurface(rgba_);
}

bool SoftwareRenderer::savePng(const std::string& path) const {
    // Row by row from the drawing surface: no RGBA copy of the whole frame.
    std::vector<unsigned char> png;
    std::string error;
    const auto row = [this](int y, Uint8* rgba) {
        SDL_ConvertPixels(surface_->w, 1, surface_->format->format,
                          static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch,
                          surface_->pitch, SDL_PIXELFORMAT_RGBA32, rgba, surface_->w * 4);
    };
    // The file is written only after encoding succeeded, and both steps put their reason into the
    // same error.
    if (!PngWriter::encode(surface_->w, surface_->h, row, png, error) ||
        !writeFileAtomically(path, png.data(), png.size(), error)) {
        log("Renderer: cannot write \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace engine
