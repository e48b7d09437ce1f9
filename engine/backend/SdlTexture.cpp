/*
 * Holds an image that is either pending on its file or decoded into an SDL texture, perhaps with a
 * pixel copy or an opacity mask beside it. Code that needs texels first goes through
 * decodeIfPending, which has the owner fill the texture in. Opacity is answered from the mask if
 * there is one, otherwise from the pixels, and answers kept by rectangle last until backToFile
 * empties the maps.
 */
#include "engine/backend/SdlTexture.h"

#include "engine/backend/SdlRenderer.h"

namespace engine {

SdlTexture::SdlTexture(SdlRenderer* owner, SDL_Surface* pixels, SDL_Texture* texture, int width,
                       int height)
    : Texture(width, height), owner_(owner), pixels_(pixels), texture_(texture) {}

// file_ is declared before pending_, so it copies the name before pending_ takes the string by
// move.
SdlTexture::SdlTexture(SdlRenderer* owner, std::string file, int width, int height)
    : Texture(width, height), owner_(owner), pixels_(nullptr), texture_(nullptr), file_(file),
      pending_(std::move(file)) {}

void SdlTexture::decodeIfPending() {
    if (!pending_.empty() && owner_) {
        owner_->decode(*this);
    }
}

// The renderer keeps raw pointers to its textures, so it is told first; after detach there is no
// owner left to tell.
SdlTexture::~SdlTexture() {
    if (owner_) {
        owner_->forgetTexture(this);
    }
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    if (pixels_) {
        SDL_FreeSurface(pixels_);
    }
}

void SdlTexture::detach() {
    if (texture_) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    // With both pointers null, the destructor neither destroys the texture twice nor calls a
    // renderer that is gone.
    owner_ = nullptr;
}

void SdlTexture::replaceTexture(SDL_Texture* texture) {
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = texture;
}

std::size_t SdlTexture::keptBytes() const {
    const std::size_t copy = pixels_ ? static_cast<std::size_t>(pixels_->pitch) * pixels_->h : 0;
    return copy + mask_.bytes();
}

bool SdlTexture::backToFile() {
    if (file_.empty() || pixels_ || !pending_.empty()) {
        return false;
    }
    if (texture_) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    mask_ = {};
    opaque_.clear();
    shown_.clear();
    pending_ = file_;
    return true;
}

bool SdlTexture::isOpaque(const SDL_Rect& rect) {
    const std::array<int, 4> key{rect.x, rect.y, rect.w, rect.h};
    auto it = opaque_.find(key);
    if (it == opaque_.end()) {
        it = opaque_.emplace(key, scanOpaque(rect)).first;
    }
    return it->second;
}

// The reference stays good while other rectangles are added, since std::map does not move its
// entries, but not past backToFile.
const TexelBounds::Shown& SdlTexture::shown(const SDL_Rect& rect) {
    const std::array<int, 4> key{rect.x, rect.y, rect.w, rect.h};
    auto it = shown_.find(key);
    if (it == shown_.end()) {
        TexelBounds::Shown found{rect, {rect.x, rect.y, 0, 0}};
        withPixels([&](SDL_Surface* pixels) { found = TexelBounds::of(*pixels, rect); });
        it = shown_.emplace(key, found).first;
    }
    return it->second;
}

bool SdlTexture::isOpaqueRegion(const Rect& texels) {
    const TexelBox box = OpacityMask::touchedBy(texels, width(), height());
    // An empty box is refused here because the pixel scan calls an area without texels opaque.
    if (box.empty()) {
        return false;
    }
    // Scanned each time, not kept: a sprite moving under a panel asks of a new region every
    // frame.
    return scanOpaque(SDL_Rect{box.x, box.y, box.width, box.height});
}

bool SdlTexture::scanOpaque(const SDL_Rect& rect) {
    // The mask comes with the decode; asked before the first draw, it is not there yet.
    decodeIfPending();
    if (!mask_.empty()) {
        return mask_.opaque({rect.x, rect.y, rect.w, rect.h});
    }
    // Neither mask nor pixels to read: blending is right whatever the texels are.
    bool opaque = false;
    withPixels([&](SDL_Surface* pixels) { opaque = scanOpaque(pixels, rect); });
    return opaque;
}

bool SdlTexture::scanOpaque(SDL_Surface* pixels, const SDL_Rect& rect) {
    const SDL_Rect whole{0, 0, pixels->w, pixels->h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&rect, &whole, &area)) {
        return true;
    }
    // Every alpha bit must be set: with Amask 0xFF000000, a texel 0x80FFFFFF leaves 0x80000000,
    // which ends the scan with false.
    const Uint32 alpha = pixels->format->Amask;
    for (int y = area.y; y < area.y + area.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
                              static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch) +
                          area.x;
        for (int x = 0; x < area.w; ++x) {
            if ((row[x] & alpha) != alpha) {
                return false;
            }
        }
    }
    return true;
}

} // namespace engine
