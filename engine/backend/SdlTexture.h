#pragma once

#include "engine/core/Renderer.h"

#include <SDL.h>

#include <array>
#include <map>

namespace engine {

class SdlRenderer;

// An image held twice: as its renderer's texture for drawing, and as RGBA32 pixels
// from which scaled and mirrored copies are made.
class SdlTexture : public Texture {
public:
    // Takes ownership of both.
    SdlTexture(SdlRenderer* owner, SDL_Surface* pixels, SDL_Texture* texture);
    ~SdlTexture() override;

    SdlRenderer* owner() const { return owner_; }
    SDL_Texture* sdlTexture() const { return texture_; }
    SDL_Surface* pixels() const { return pixels_; }

    // True when every texel inside rect (clipped to the image) has full alpha; worked out
    // once per rectangle.
    bool isOpaque(const SDL_Rect& rect);

    // The renderer is going away and frees its textures with it; this one draws no more.
    void detach();
    // Its renderer moved to a new SDL renderer: texture (ownership taken) is the same pixels
    // made there; the old one is destroyed.
    void replaceTexture(SDL_Texture* texture);

private:
    bool scanOpaque(const SDL_Rect& rect) const;

    SdlRenderer* owner_;
    SDL_Surface* pixels_;
    SDL_Texture* texture_;
    std::map<std::array<int, 4>, bool> opaque_;
};

} // namespace engine
