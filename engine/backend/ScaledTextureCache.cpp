#include "engine/backend/ScaledTextureCache.h"

#include "engine/backend/ImageResampler.h"
#include "engine/backend/SdlTexture.h"

#include <functional>
#include <iterator>

namespace engine {

bool ScaledTextureCache::Key::operator==(const Key& o) const {
    return texture == o.texture && x == o.x && y == o.y && w == o.w && h == o.h && dstW == o.dstW &&
           dstH == o.dstH && flipX == o.flipX && flipY == o.flipY && tint == o.tint;
}

std::size_t ScaledTextureCache::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<const void*>()(key.texture);
    for (int part : {key.x, key.y, key.w, key.h, key.dstW, key.dstH,
                     int(key.flipX) | int(key.flipY) << 1, static_cast<int>(key.tint)}) {
        hash = hash * 1000003u ^ std::hash<int>()(part);
    }
    return hash;
}

namespace {

Uint32 packTint(const SDL_Color& tint) {
    return Uint32(tint.r) << 24 | Uint32(tint.g) << 16 | Uint32(tint.b) << 8 | tint.a;
}

// The same sums as SDL's modulating blitter, so a tinted copy drawn plainly shows what a
// plain copy drawn with modulation would.
void applyTint(SDL_Surface* rgba, Uint32 tint) {
    if (tint == 0xffffffffu) {
        return;
    }
    const unsigned factor[4] = {tint >> 24, tint >> 16 & 0xff, tint >> 8 & 0xff, tint & 0xff};
    auto* pixels = static_cast<Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        Uint8* p = pixels + y * rgba->pitch;
        for (int i = 0; i < rgba->w * 4; ++i) {
            p[i] = static_cast<Uint8>(p[i] * factor[i % 4] / 255);
        }
    }
}

} // namespace

ScaledTextureCache::Key ScaledTextureCache::keyOf(const SdlTexture& texture, const SDL_Rect& source,
                                                  const Look& look) {
    return Key{&texture,  source.x,  source.y,   source.w,   source.h,
               look.dstW, look.dstH, look.flipX, look.flipY, packTint(look.tint)};
}

SDL_Texture* ScaledTextureCache::find(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return nullptr;
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

SDL_Texture* ScaledTextureCache::get(SdlTexture& texture, const SDL_Rect& source,
                                     const Look& look) {
    const Key key = keyOf(texture, source, look);
    SDL_Texture* found = find(key);
    return found ? found : make(texture, key);
}

SDL_Texture* ScaledTextureCache::getRepeated(SdlTexture& texture, const SDL_Rect& source,
                                             const Look& look) {
    const Key key = keyOf(texture, source, look);
    if (SDL_Texture* found = find(key)) {
        return found;
    }
    auto [it, first] = asked_.emplace(key, frame_);
    if (first || it->second == frame_) {
        return nullptr;
    }
    asked_.erase(it);
    return make(texture, key);
}

SDL_Texture* ScaledTextureCache::make(SdlTexture& texture, const Key& key) {
    const SDL_Rect source{key.x, key.y, key.w, key.h};
    SDL_Surface* copy = ImageResampler::resample(texture.pixels(), source, key.dstW, key.dstH,
                                                 key.flipX, key.flipY);
    if (!copy) {
        return nullptr;
    }
    applyTint(copy, key.tint);
    SDL_Texture* made = upload(copy);
    SDL_FreeSurface(copy);
    if (!made) {
        return nullptr;
    }
    const std::size_t bytes = static_cast<std::size_t>(key.dstW) * key.dstH * 4;
    entries_.emplace(key, Entry{made, bytes, frame_});
    bytes_ += bytes;
    while (bytes_ > kBudgetBytes && evictOldest()) {
    }
    return made;
}

SDL_Texture* ScaledTextureCache::upload(SDL_Renderer* renderer, SDL_Surface* pixels,
                                        Uint32 format) {
    if (format == SDL_PIXELFORMAT_UNKNOWN || pixels->format->format == format) {
        return SDL_CreateTextureFromSurface(renderer, pixels);
    }
    // SDL's software blitter has fast paths only between some formats: copy in the target's.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(pixels, format, 0);
    if (!converted) {
        return nullptr;
    }
    SDL_Texture* made = SDL_CreateTextureFromSurface(renderer, converted);
    SDL_FreeSurface(converted);
    return made;
}

bool ScaledTextureCache::evictOldest() {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->second.lastUsed < oldest->second.lastUsed) {
            oldest = it;
        }
    }
    // The copy drawn this very frame is kept: the renderer is about to use it.
    if (oldest->second.lastUsed == frame_) {
        return false;
    }
    SDL_DestroyTexture(oldest->second.texture);
    bytes_ -= oldest->second.bytes;
    entries_.erase(oldest);
    return true;
}

void ScaledTextureCache::endFrame() {
    for (auto it = asked_.begin(); it != asked_.end();) {
        it = frame_ - it->second >= kMaxIdleFrames ? asked_.erase(it) : std::next(it);
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed >= kMaxIdleFrames) {
            SDL_DestroyTexture(it->second.texture);
            bytes_ -= it->second.bytes;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

void ScaledTextureCache::forget(const SdlTexture* texture) {
    for (auto it = asked_.begin(); it != asked_.end();) {
        it = it->first.texture == texture ? asked_.erase(it) : std::next(it);
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->first.texture == texture) {
            SDL_DestroyTexture(it->second.texture);
            bytes_ -= it->second.bytes;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void ScaledTextureCache::clear() {
    for (auto& [key, entry] : entries_) {
        SDL_DestroyTexture(entry.texture);
    }
    entries_.clear();
    asked_.clear();
    bytes_ = 0;
}

} // namespace engine
