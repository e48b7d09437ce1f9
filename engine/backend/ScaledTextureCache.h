#pragma once

#include "engine/backend/TexelBounds.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

class SdlTexture;

// Copies of texture rectangles resampled to the size they are drawn at (and mirrored when
// drawn flipped, and with a colour and an opacity multiplied in), made once and reused, so
// that a sprite drawn at a constant scale and tint costs a plain copy per frame: SDL's
// software blitter is many times slower with modulation than without, and a GPU copies
// faster than it filters. Copies not drawn for a while are dropped, and the oldest go first
// when the cache grows past its budget.
class ScaledTextureCache {
public:
    // Textures are made in uploadFormat (SDL_PIXELFORMAT_UNKNOWN: as SDL picks).
    ScaledTextureCache(SDL_Renderer* renderer, Uint32 uploadFormat)
        : renderer_(renderer), uploadFormat_(uploadFormat) {}
    ~ScaledTextureCache() { clear(); }
    ScaledTextureCache(const ScaledTextureCache&) = delete;
    ScaledTextureCache& operator=(const ScaledTextureCache&) = delete;

    // How a copy is made from its source rectangle.
    struct Look {
        int dstW, dstH;
        bool flipX = false;
        bool flipY = false;
        SDL_Color tint{255, 255, 255, 255}; // r, g, b multiplied in; a is the opacity
    };

    // A copy, and where its texels show (see TexelBounds), worked out once as it is made.
    struct Copy {
        SDL_Texture* texture = nullptr;
        TexelBounds::Shown shown{};
    };

    // A copy of exactly look.dstW x look.dstH showing `source` of `texture` as `look` says;
    // its texture nullptr when it cannot be made.
    Copy get(SdlTexture& texture, const SDL_Rect& source, const Look& look);
    // The same, but only when the same look was asked for before, in an earlier frame that
    // a copy would have survived; until then none. A fade never shows an opacity twice,
    // and a copy a frame would cost more than the modulated drawing it saves; a steady tint
    // or a pulse that comes round again gets its copies.
    Copy getRepeated(SdlTexture& texture, const SDL_Rect& source, const Look& look);
    // A texture of the renderer showing the pixels; nullptr when it cannot be made.
    SDL_Texture* upload(SDL_Surface* pixels) const {
        return upload(renderer_, pixels, uploadFormat_, false);
    }
    // The same on any renderer, in `format` (SDL_PIXELFORMAT_UNKNOWN: as SDL picks);
    // readable: a streaming texture, whose pixels can be read back.
    static SDL_Texture* upload(SDL_Renderer* renderer, SDL_Surface* pixels, Uint32 format,
                               bool readable);

    // Ends a frame: ages the copies and drops the ones left unused.
    void endFrame();
    // Drops every copy made from this texture (it is being destroyed).
    void forget(const SdlTexture* texture);
    void clear();
    // Drops every copy and makes the next ones with renderer.
    void setRenderer(SDL_Renderer* renderer) {
        clear();
        renderer_ = renderer;
    }

    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }

    // Frames a copy survives without being drawn.
    static constexpr std::uint64_t kMaxIdleFrames = 120;
    static constexpr std::size_t kBudgetBytes = 64u << 20;

private:
    struct Key {
        const SdlTexture* texture;
        int x, y, w, h, dstW, dstH;
        bool flipX, flipY;
        Uint32 tint; // r, g, b, opacity, a byte each
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        Copy copy;
        std::size_t bytes;
        std::uint64_t lastUsed;
    };

    static Key keyOf(const SdlTexture& texture, const SDL_Rect& source, const Look& look);
    Copy find(const Key& key);
    Copy make(SdlTexture& texture, const Key& key);
    // The copy's texture of `pixels`, bounds and all; none when it cannot be made.
    Copy upload(SDL_Surface* pixels, SDL_Rect whole) const;
    // A GPU keeps no pixels of an image from a file: its untinted copy is drawn there,
    // filtered as drawing the image at that size would filter it, and read back.
    Copy drawCopy(SdlTexture& texture, const SDL_Rect& source, const Key& key);
    // False when every copy was drawn this frame.
    bool evictOldest();

    SDL_Renderer* renderer_;
    Uint32 uploadFormat_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    // Looks asked for by getSteady and not made yet, with the frame they were last asked in.
    std::unordered_map<Key, std::uint64_t, KeyHash> asked_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
};

} // namespace engine
