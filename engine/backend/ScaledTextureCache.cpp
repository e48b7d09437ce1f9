#include "engine/backend/ScaledTextureCache.h"

#include "engine/backend/ImageResampler.h"
#include "engine/backend/SdlTexture.h"

#include <functional>

namespace engine {

bool ScaledTextureCache::Key::operator==(const Key& o) const {
    return texture == o.texture && x == o.x && y == o.y && w == o.w && h == o.h && dstW == o.dstW &&
           dstH == o.dstH && flipX == o.flipX && flipY == o.flipY;
}

std::size_t ScaledTextureCache::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<const void*>()(key.texture);
    for (int part :
         {key.x, key.y, key.w, key.h, key.dstW, key.dstH, int(key.flipX) | int(key.flipY) << 1}) {
        hash = hash * 1000003u ^ std::hash<int>()(part);
    }
    return hash;
}

SDL_Texture* ScaledTextureCache::get(SdlTexture& texture, const SDL_Rect& source, int dstW,
                                     int dstH, bool flipX, bool flipY) {
    const Key key{&texture, source.x, source.y, source.w, source.h, dstW, dstH, flipX, flipY};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    return make(texture, key);
}

SDL_Texture* ScaledTextureCache::make(SdlTexture& texture, const Key& key) {
    const SDL_Rect source{key.x, key.y, key.w, key.h};
    SDL_Surface* copy = ImageResampler::resample(texture.pixels(), source, key.dstW, key.dstH,
                                                 key.flipX, key.flipY);
    if (!copy) {
        return nullptr;
    }
    SDL_Texture* made = SDL_CreateTextureFromSurface(renderer_, copy);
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
    bytes_ = 0;
}

} // namespace engine
