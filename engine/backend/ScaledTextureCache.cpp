/*
 * Keeps ready-made copies of texture rectangles, found again by a key of texture address, source
 * rectangle, drawn size, mirroring and packed tint. A request builds the key and looks it up; a
 * miss resamples and tints the pixels in memory, or draws them on the renderer when they cannot be
 * read, then uploads the result and books its bytes. The frame counter ties this together: lookups
 * stamp entries with it, and eviction and ageing compare against it, so endFrame() has to run once
 * a frame. A texture must go through forget() before its address can be used again.
 */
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
    // Equal keys hash alike because the parts mixed in here are the same fields operator==
    // compares; a field added to one has to be added to the other. The two flips share one int
    // from 0 to 3.
    std::size_t hash = std::hash<const void*>()(key.texture);
    for (int part : {key.x, key.y, key.w, key.h, key.dstW, key.dstH,
                     int(key.flipX) | int(key.flipY) << 1, static_cast<int>(key.tint)}) {
        hash = hash * 1000003u ^ std::hash<int>()(part);
    }
    return hash;
}

namespace {

// Red in the top byte, opacity in the lowest: {255, 0, 0, 128} packs to 0xff000080, and untinted
// white to 0xffffffff, the value applyTint and make test for.
Uint32 packTint(const SDL_Color& tint) {
    return Uint32(tint.r) << 24 | Uint32(tint.g) << 16 | Uint32(tint.b) << 8 | tint.a;
}

// The same sums as SDL's modulating blitter, so a tinted copy drawn plainly shows what a
// plain copy drawn with modulation would.
void applyTint(SDL_Surface* pixels, Uint32 tint) {
    if (tint == 0xffffffffu) {
        return;
    }
    // Texels are read as whole 32-bit words with 8 bits a channel, so other surface layouts do not
    // fit here. Shifts and factors are both in the order r, g, b, a, which lets one index pair
    // them.
    const SDL_PixelFormat& f = *pixels->format;
    const Uint32 shifts[4] = {f.Rshift, f.Gshift, f.Bshift, f.Ashift};
    const Uint32 factors[4] = {tint >> 24, tint >> 16 & 0xff, tint >> 8 & 0xff, tint & 0xff};
    for (int y = 0; y < pixels->h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < pixels->w; ++x) {
            Uint32 out = 0;
            for (int c = 0; c < 4; ++c) {
                // The product is divided before it is shifted back into place: a channel of 200
                // under a factor of 128 gives 25600 / 255 = 100.
                out |= (row[x] >> shifts[c] & 0xff) * factors[c] / 255 << shifts[c];
            }
            row[x] = out;
        }
    }
}

} // namespace

ScaledTextureCache::Key ScaledTextureCache::keyOf(const SdlTexture& texture, const SDL_Rect& source,
                                                  const Look& look) {
    // The texture counts by its address, not its content, so a new texture at a freed address
    // would match the old one's copies had forget() not dropped them.
    return Key{&texture,  source.x,  source.y,   source.w,   source.h,
               look.dstW, look.dstH, look.flipX, look.flipY, packTint(look.tint)};
}

ScaledTextureCache::Copy ScaledTextureCache::find(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return {};
    }
    // A hit restarts the idle count and shields the copy from evictOldest() for the rest of this
    // frame.
    it->second.lastUsed = frame_;
    return it->second.copy;
}

ScaledTextureCache::Copy ScaledTextureCache::get(SdlTexture& texture, const SDL_Rect& source,
                                                 const Look& look) {
    const Key key = keyOf(texture, source, look);
    const Copy found = find(key);
    return found.texture ? found : make(texture, key);
}

ScaledTextureCache::Copy ScaledTextureCache::getRepeated(SdlTexture& texture,
                                                         const SDL_Rect& source, const Look& look) {
    const Key key = keyOf(texture, source, look);
    if (const Copy found = find(key); found.texture) {
        return found;
    }
    // emplace leaves a frame already noted as it is. Asked first in frame 10, a look gets nothing
    // then, nor when asked again within frame 10; asked in frame 11 it finds the 10 and is made.
    auto [it, first] = asked_.emplace(key, frame_);
    if (first || it->second == frame_) {
        return {};
    }
    // Erased whether or not the copy can be made: after a failure the look has to be asked for in
    // two different frames again before the next try.
    asked_.erase(it);
    return make(texture, key);
}

ScaledTextureCache::Copy ScaledTextureCache::upload(SDL_Surface* pixels, SDL_Rect whole) const {
    // The bounds are measured here, while the pixels are still in memory; the callers free the
    // surface right after.
    return {upload(pixels), TexelBounds::of(*pixels, whole)};
}

ScaledTextureCache::Copy ScaledTextureCache::make(SdlTexture& texture, const Key& key) {
    const SDL_Rect source{key.x, key.y, key.w, key.h};
    SDL_Surface* copy = nullptr;
    const bool read = texture.withPixels([&](SDL_Surface* pixels) {
        copy = ImageResampler::resample(pixels, source, key.dstW, key.dstH, key.flipX, key.flipY);
    });
    Copy made;
    // drawCopy draws without modulation, so it serves untinted keys alone; a tinted look of an
    // unreadable texture ends up with no copy.
    if (!read && key.tint == 0xffffffffu) {
        made = drawCopy(texture, source, key);
    } else if (copy) {
        applyTint(copy, key.tint);
        made = upload(copy, {0, 0, key.dstW, key.dstH});
        SDL_FreeSurface(copy);
    }
    if (!made.texture) {
        return {};
    }
    // Counted at 4 bytes a texel, whatever the upload format, and widened before multiplying so
    // that a large size does not overflow int. A 256 x 256 copy counts 262144 bytes, so 256 of
    // them fill the budget exactly.
    const std::size_t bytes = static_cast<std::size_t>(key.dstW) * key.dstH * 4;
    entries_.emplace(key, Entry{made, bytes, frame_});
    bytes_ += bytes;
    // The new entry carries the current frame, so this loop cannot destroy the copy about to be
    // returned. When what is left was all used this frame the loop stops, and the cache stays over
    // budget for the time being.
    while (bytes_ > kBudgetBytes && evictOldest()) {
    }
    return made;
}

ScaledTextureCache::Copy ScaledTextureCache::drawCopy(SdlTexture& texture, const SDL_Rect& source,
                                                      const Key& key) {
    SDL_Texture* image = texture.sdlTexture();
    if (!image || !SDL_RenderTargetSupported(renderer_)) {
        return {};
    }
    SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, key.dstW, key.dstH);
    if (!made) {
        return {};
    }
    // Remembered because a copy may be asked for while the renderer is drawing elsewhere; it is
    // put back below whether or not the drawing worked.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, made);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The texels as sampled, alpha and all, for the copy to be drawn as the image would be.
    SDL_SetTextureBlendMode(image, SDL_BLENDMODE_NONE);
    // Modulation stays on a texture from its last drawing and would be baked into the copy.
    // Nothing is restored afterwards: the renderer sets blend mode and modulation before it draws
    // a texture.
    SDL_SetTextureColorMod(image, 255, 255, 255);
    SDL_SetTextureAlphaMod(image, 255);
    const SDL_Rect whole{0, 0, key.dstW, key.dstH};
    const int flip = (key.flipX ? SDL_FLIP_HORIZONTAL : 0) | (key.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_Surface* pixels =
        SDL_CreateRGBSurfaceWithFormat(0, key.dstW, key.dstH, 32, SDL_PIXELFORMAT_ARGB8888);
    // Read back and made a plain texture: llvmpipe samples a texture it drew into far more
    // slowly than one uploaded.
    const bool drawn = pixels &&
                       SDL_RenderCopyEx(renderer_, image, &source, &whole, 0.0, nullptr,
                                        static_cast<SDL_RendererFlip>(flip)) == 0 &&
                       SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                            pixels->pixels, pixels->pitch) == 0;
    // Only now, since SDL_RenderReadPixels reads from the current target, which had to be the new
    // texture until here.
    SDL_SetRenderTarget(renderer_, target);
    SDL_DestroyTexture(made);
    const Copy copy = drawn ? upload(pixels, whole) : Copy{};
    SDL_FreeSurface(pixels);
    return copy;
}

SDL_Texture* ScaledTextureCache::upload(SDL_Renderer* renderer, SDL_Surface* pixels, Uint32 format,
                                        bool readable) {
    if (readable) {
        // Straight into the texture's memory, converted on the way: no copy in between.
        const Uint32 made = format == SDL_PIXELFORMAT_UNKNOWN ? pixels->format->format : format;
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, made, SDL_TEXTUREACCESS_STREAMING, pixels->w, pixels->h);
        if (!texture) {
            return nullptr;
        }
        void* texels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &texels, &pitch) != 0) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
        // The locked memory has its own pitch, which may be wider than a row of texels, so both
        // pitches are passed. The caller keeps ownership of its surface on every path.
        const int converted = SDL_ConvertPixels(pixels->w, pixels->h, pixels->format->format,
                                                pixels->pixels, pixels->pitch, made, texels, pitch);
        SDL_UnlockTexture(texture);
        if (converted != 0) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
        return texture;
    }
    if (format == SDL_PIXELFORMAT_UNKNOWN || pixels->format->format == format) {
        return SDL_CreateTextureFromSurface(renderer, pixels);
    }
    // SDL's software blitter has fast paths only between some formats: copy in the target's.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(pixels, format, 0);
    if (!converted) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, converted);
    SDL_FreeSurface(converted);
    return texture;
}

bool ScaledTextureCache::evictOldest() {
    // Needs at least one entry, as begin() is dereferenced after the scan. make() calls it just
    // after adding one, and while bytes_ is above the budget there are entries to account for it.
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
    SDL_DestroyTexture(oldest->second.copy.texture);
    bytes_ -= oldest->second.bytes;
    entries_.erase(oldest);
    return true;
}

void ScaledTextureCache::endFrame() {
    // Forgotten by the same age as copies: a look noted in frame 10 and not asked for again goes
    // at the end of frame 130, when 130 - 10 reaches 120.
    for (auto it = asked_.begin(); it != asked_.end();) {
        it = frame_ - it->second >= kMaxIdleFrames ? asked_.erase(it) : std::next(it);
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed >= kMaxIdleFrames) {
            SDL_DestroyTexture(it->second.copy.texture);
            bytes_ -= it->second.bytes;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    // Last, so that the ages above are measured in the frame that is ending.
    ++frame_;
}

void ScaledTextureCache::forget(const SdlTexture* texture) {
    for (auto it = asked_.begin(); it != asked_.end();) {
        it = it->first.texture == texture ? asked_.erase(it) : std::next(it);
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->first.texture == texture) {
            SDL_DestroyTexture(it->second.copy.texture);
            bytes_ -= it->second.bytes;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void ScaledTextureCache::clear() {
    // SDL textures belong to their renderer, so this has to run before that renderer is destroyed.
    // frame_ runs on, as no entry is left to compare with it.
    for (auto& [key, entry] : entries_) {
        SDL_DestroyTexture(entry.copy.texture);
    }
    entries_.clear();
    asked_.clear();
    bytes_ = 0;
}

} // namespace engine
