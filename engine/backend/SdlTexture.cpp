#include "engine/backend/SdlTexture.h"

#include "engine/backend/SdlRenderer.h"

namespace engine {

SdlTexture::SdlTexture(SdlRenderer* owner, SDL_Surface* pixels, SDL_Texture* texture)
    : Texture(pixels->w, pixels->h), owner_(owner), pixels_(pixels), texture_(texture) {}

SdlTexture::~SdlTexture() {
    if (owner_) {
        owner_->forgetTexture(this);
    }
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    SDL_FreeSurface(pixels_);
}

void SdlTexture::detach() {
    if (texture_) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    owner_ = nullptr;
}

void SdlTexture::replaceTexture(SDL_Texture* texture) {
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = texture;
}

bool SdlTexture::isOpaque(const SDL_Rect& rect) {
    const std::array<int, 4> key{rect.x, rect.y, rect.w, rect.h};
    auto it = opaque_.find(key);
    if (it == opaque_.end()) {
        it = opaque_.emplace(key, scanOpaque(rect)).first;
    }
    return it->second;
}

bool SdlTexture::scanOpaque(const SDL_Rect& rect) const {
    const SDL_Rect whole{0, 0, pixels_->w, pixels_->h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&rect, &whole, &area)) {
        return true;
    }
    // RGBA32 keeps the bytes in R, G, B, A order whatever the machine's endianness.
    const auto* base = static_cast<const Uint8*>(pixels_->pixels);
    for (int y = area.y; y < area.y + area.h; ++y) {
        const Uint8* row = base + y * pixels_->pitch + area.x * 4;
        for (int x = 0; x < area.w; ++x) {
            if (row[x * 4 + 3] != 255) {
                return false;
            }
        }
    }
    return true;
}

} // namespace engine
