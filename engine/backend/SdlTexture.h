#pragma once

#include "engine/backend/SurfaceOpacity.h"
#include "engine/backend/TexelBounds.h"
#include "engine/core/Renderer.h"

#include <SDL.h>

#include <array>
#include <cstddef>
#include <map>
#include <string>

namespace engine {

class SdlRenderer;

// An image as its renderer's texture, from whose pixels scaled and mirrored copies are
// made. A software renderer's texture is plain memory that can be read back, so the image is
// held once. A GPU's cannot: an image from a file keeps only which texels are opaque (and is
// decoded again from its file should the renderer change), text keeps an RGBA32 copy.
class SdlTexture : public Texture {
public:
    // Takes ownership of both; pixels is nullptr when the texture can be read back
    // (created with SDL_TEXTUREACCESS_STREAMING) or when an opacity mask stands in for them.
    SdlTexture(SdlRenderer* owner, SDL_Surface* pixels, SDL_Texture* texture, int width,
               int height);
    ~SdlTexture() override;

    // An image file not decoded yet: it is decoded by its renderer when first drawn or read,
    // so an image that is never drawn costs nothing but its size.
    SdlTexture(SdlRenderer* owner, std::string file, int width, int height);

    SdlRenderer* owner() const { return owner_; }
    // nullptr when the image cannot be decoded or the renderer is gone.
    SDL_Texture* sdlTexture() {
        decodeIfPending();
        return texture_;
    }
    bool isDecoded() const { return pending_.empty(); }
    // Calls use(surface) with the image's pixels (4 bytes a texel, alpha in the format's
    // Amask); false, without calling, when they cannot be read.
    template <typename Use> bool withPixels(Use use) {
        decodeIfPending();
        if (pixels_) {
            use(pixels_);
            return true;
        }
        SDL_Surface* view = nullptr;
        if (!texture_ || SDL_LockTextureToSurface(texture_, nullptr, &view) != 0) {
            return false;
        }
        use(view);
        SDL_UnlockTexture(texture_);
        return true;
    }

    // True when every texel inside rect (clipped to the image) has full alpha; worked out
    // once per rectangle.
    bool isOpaque(const SDL_Rect& rect);
    bool isOpaqueRegion(const Rect& texels) override;
    // Where the texels of rect show, worked out once per rectangle; when the pixels cannot be
    // read, all of rect is visible and none of it solid.
    const TexelBounds::Shown& shown(const SDL_Rect& rect);

    // The renderer is going away and frees its textures with it; this one draws no more.
    void detach();
    // Its renderer moved to a new SDL renderer: texture (ownership taken) is the same pixels
    // made there; the old one is destroyed.
    void replaceTexture(SDL_Texture* texture);
    // The file to decode, handed over once (empty afterwards).
    std::string takePendingFile() { return std::move(pending_); }
    // What the decode made (ownership taken); pixels as in the first constructor, the mask
    // standing in for pixels that cannot be read.
    void setDecoded(SDL_Surface* pixels, SDL_Texture* texture, OpacityMask mask = {}) {
        pixels_ = pixels;
        texture_ = texture;
        mask_ = std::move(mask);
    }
    // Bytes kept beside the texture for reading its pixels or their opacity.
    std::size_t keptBytes() const;
    // For a texture whose pixels cannot be read (a GPU's): an image is made pending on its
    // file again, decoded when next drawn; false when it has no file or keeps a copy.
    bool backToFile();

private:
    void decodeIfPending();
    bool scanOpaque(const SDL_Rect& rect);
    static bool scanOpaque(SDL_Surface* pixels, const SDL_Rect& rect);

    SdlRenderer* owner_;
    SDL_Surface* pixels_;
    SDL_Texture* texture_;
    std::string file_;    // the image file it was made from, if any
    std::string pending_; // the file, until decoded
    OpacityMask mask_;
    std::map<std::array<int, 4>, bool> opaque_;
    std::map<std::array<int, 4>, TexelBounds::Shown> shown_;
};

} // namespace engine
