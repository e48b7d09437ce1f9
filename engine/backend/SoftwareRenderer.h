#pragma once

#include "engine/backend/SdlRenderer.h"

#include <memory>
#include <string>

namespace engine {

// Draws into a surface in memory with SDL's software renderer: no display needed.
// Used for headless frames, screenshots and the pixel tests. It draws in ARGB8888, the
// format SDL's blitter has its fast tinted and blended paths for.
class SoftwareRenderer : public SdlRenderer {
public:
    // nullptr (after a log line) when the surface or the renderer cannot be made.
    static std::unique_ptr<SoftwareRenderer> create(int width, int height);

    static constexpr Uint32 kDrawFormat = SDL_PIXELFORMAT_ARGB8888;

    ~SoftwareRenderer() override;

    // A new surface of width x height from the next frame on; the textures made so far keep
    // drawing. False (after a log line, the old surface kept) when it cannot be made.
    [[nodiscard]] bool resize(int width, int height);

    // The pixels of the last finished frame, as RGBA32 (R, G, B, A bytes); valid until the
    // next frame ends.
    SDL_Surface* surface() const;
    // Writes the last finished frame as a PNG, whole or not at all (made in memory, then
    // written beside the target and renamed); false (after a log line with the reason).
    [[nodiscard]] bool savePng(const std::string& path) const;

private:
    SoftwareRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
        : SdlRenderer(renderer, surface), surface_(surface) {}
    SDL_Surface* surface_;
    mutable SDL_Surface* rgba_ = nullptr;
    mutable std::uint64_t rgbaFrame_ = 0;
};

} // namespace engine
