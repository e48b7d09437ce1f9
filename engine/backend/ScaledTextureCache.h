#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

class SdlTexture;

// Copies of texture rectangles resampled to the size they are drawn at (and mirrored when
// drawn flipped), made once and reused, so that a sprite drawn at a constant scale costs a
// plain copy per frame. Copies not drawn for a while are dropped, and the oldest go first
// when the cache grows past its budget.
class ScaledTextureCache {
public:
    explicit ScaledTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledTextureCache() { clear(); }
    ScaledTextureCache(const ScaledTextureCache&) = delete;
    ScaledTextureCache& operator=(const ScaledTextureCache&) = delete;

    // A texture of exactly dstW x dstH showing `source` of `texture`; nullptr when it cannot
    // be made.
    SDL_Texture* get(SdlTexture& texture, const SDL_Rect& source, int dstW, int dstH, bool flipX,
                     bool flipY);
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
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        SDL_Texture* texture;
        std::size_t bytes;
        std::uint64_t lastUsed;
    };

    SDL_Texture* make(SdlTexture& texture, const Key& key);
    // False when every copy was drawn this frame.
    bool evictOldest();

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
};

} // namespace engine
