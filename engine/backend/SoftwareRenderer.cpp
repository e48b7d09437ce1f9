#include "engine/backend/SoftwareRenderer.h"

#include "engine/base/Log.h"
#include "engine/platform/WriteFileAtomically.h"

#include <SDL_image.h>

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

namespace {

// An SDL stream that appends to a byte vector, so the PNG is made in memory first.
SDL_RWops* vectorStream(std::vector<unsigned char>& bytes) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        return nullptr;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->size = [](SDL_RWops* s) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<unsigned char>*>(s->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return SDL_SetError("not seekable"); };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<unsigned char>*>(s->hidden.unknown.data1);
        const auto* first = static_cast<const unsigned char*>(data);
        out->insert(out->end(), first, first + size * count);
        return count;
    };
    stream->close = [](SDL_RWops* s) -> int {
        SDL_FreeRW(s);
        return 0;
    };
    return stream;
}

} // namespace

bool SoftwareRenderer::resize(int width, int height) {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (!makeTarget(width, height, surface, renderer) || !moveTo(renderer, surface)) {
        return false;
    }
    surface_ = surface;
    return true;
}

SDL_Surface* SoftwareRenderer::surface() const {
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
    std::vector<unsigned char> png;
    SDL_RWops* stream = vectorStream(png);
    if (!stream || IMG_SavePNG_RW(surface_, stream, 1) != 0) {
        log("Renderer: cannot write \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    std::string error;
    if (!writeFileAtomically(path, png.data(), png.size(), error)) {
        log("Renderer: cannot write \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace engine
