#pragma once

#include "engine/backend/FontCache.h"
#include "engine/backend/ImagePrefetch.h"
#include "engine/backend/ScaledTextureCache.h"
#include "engine/core/Renderer.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class SdlTexture;

// The engine's Renderer on an SDL_Renderer: PNG and JPEG images through ImageDecoder, text
// through SDL2_ttf, quads drawn with colour and alpha modulation. Texels covered wholly opaque
// are copied without blending. On a GPU a rectangle drawn at another size than its own, or
// mirrored, is sampled from its own texture with linear filtering, unless it is opaque and
// drawn so again; in software it, and a tinted or translucent one, is drawn from a copy made
// once (see ScaledTextureCache), so headless pictures stay exact. A frame's drawings are
// handed to SDL as it ends, less what shades nothing: a blended picture's edges of texels with
// alpha 0, and the parts of large pictures (the clear among them) that later drawings paint
// over opaquely (see TexelBounds, CoveredRows). Destination edges are rounded to
// whole pixels, so tiles that share an edge meet without a seam. Textures handed out are
// autoreleased; the caller retains what it keeps.
class SdlRenderer : public Renderer {
public:
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    Texture* loadTexture(const std::string& fullPath) override;
    // Empty text gives a one-pixel-wide transparent texture of the font's line height.
    Texture* renderText(const std::string& fontPath, float fontSize,
                        const std::string& utf8Text) override;

    void setViewMapping(float scale, float offsetX, float offsetY) override;
    Size outputSize() const override;

    void beginFrame(Color4B clear) override;
    void draw(const DrawQuad& quad) override;
    void fillRect(const Rect& designRect, Color4B color) override;
    void endFrame() override;

    // Quads that reached the output in the last finished frame (off-screen ones excluded).
    std::size_t drawCount() const { return lastDrawCount_; }
    // Frames finished so far.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    const ScaledTextureCache& scaledCopies() const { return scaled_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

    // Called by a texture of this renderer as it is destroyed.
    void forgetTexture(SdlTexture* texture);
    // Decodes a texture's pending image file (a failure is logged once; it then draws
    // nothing).
    void decode(SdlTexture& texture);
    // Bytes the textures handed out keep beside themselves to read their pixels.
    std::size_t keptBytes() const;

protected:
    // Takes ownership of the renderer and, when given, of the surface it draws into
    // (freed after the renderer). Without a renderer, images and text can be loaded, for a
    // GPU, but nothing is drawn until moveTo gives it one.
    explicit SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    // Moves to a new SDL renderer (and target surface, both owned from now on), making every
    // texture handed out so far again there, so they keep drawing. False, with nothing
    // changed and the new ones freed, when a texture cannot be made.
    [[nodiscard]] bool moveTo(SDL_Renderer* renderer, SDL_Surface* target);

private:
    static bool drawsInSoftware(SDL_Renderer* renderer);
    // Output pixels of a design rectangle, edges rounded.
    SDL_Rect toPixels(const Rect& design) const;
    // A drawing of the frame, held until it ends so that what later unblended drawings
    // cover need not be drawn under them (see CoveredRows).
    struct Drawing {
        SDL_Texture* texture; // nullptr: a fill of `color`
        SDL_Rect source;
        SDL_Rect dest;
        SDL_BlendMode blend;
        SDL_Color color; // the texture's colour and alpha modulation, or the fill's colour
        SDL_RendererFlip flip;
        bool scaled;      // sampled at another size or mirrored
        bool clear;       // the frame's clear, of the whole output
        SDL_Rect cover{}; // the part of dest it paints opaquely, hiding what is under it
    };
    // A one-to-one drawing keeps only the part of dest over `texels` (of its source).
    static void keepOnly(Drawing& drawing, const SDL_Rect& texels);
    // True for a one-to-one drawing (or the clear) large enough to look for covers.
    bool worthTrimming(const Drawing& drawing) const;
    // The pieces of the drawing that the drawings from `next` on leave to be seen.
    std::vector<SDL_Rect> uncovered(const Drawing& drawing, std::size_t next) const;
    // Hands one drawing, or the part of it over `dest`, to SDL.
    void submit(const Drawing& drawing, const SDL_Rect& dest);
    // Hands the frame's drawings so far to SDL.
    void flush();
    // Software only: decodes a texture's file row by row straight into its pixels. False,
    // with nothing logged, for a file this cannot decode so (the whole-picture path then
    // takes it); a failure is logged and the texture draws nothing.
    bool decodeIntoTexture(SdlTexture& texture, const std::string& path);
    // An image's texture on `renderer` in `format`: readable in software, filtered on a GPU.
    SDL_Texture* uploadImage(SDL_Renderer* renderer, SDL_Surface* pixels, Uint32 format) const;
    // Wraps an RGBA32 surface (ownership taken) in a texture of this renderer.
    Texture* makeTexture(SDL_Surface* rgba, const std::string& what);
    // The texture's image as RGBA32, from the worker when it was asked for there.
    ImagePrefetch::Image decodedImage(SdlTexture& texture, const std::string& path);
    // A GPU's textures whose images the worker has decoded meanwhile are uploaded, so the
    // images of the next screen are ready; faults wait to be reported when first drawn.
    void uploadPrefetched();

    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    FontCache fonts_;
    ScaledTextureCache scaled_;
    std::unordered_set<SdlTexture*> textures_;
    float scale_ = 1;
    float offsetX_ = 0;
    float offsetY_ = 0;
    int outputW_ = 0;
    int outputH_ = 0;
    std::vector<Drawing> pending_;
    std::size_t drawCount_ = 0;
    std::size_t lastDrawCount_ = 0;
    std::uint64_t framesDrawn_ = 0;
    bool reportedForeignTexture_ = false;
    // A software renderer: tinted quads come from tinted copies, textures are read back.
    bool software_ = false;
    // A GPU's images decode on a worker from when they are loaded until first drawn.
    std::unordered_map<SdlTexture*, std::shared_ptr<ImagePrefetch::Job>> prefetching_;
    ImagePrefetch prefetch_;
};

} // namespace engine
