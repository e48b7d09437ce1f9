/*
 * Draws textured quads and filled rectangles through an SDL renderer, in software or on a GPU.
 * Drawings are not sent at once: beginFrame() starts a queue with the clear, draw() and fillRect()
 * add to it, and flush() sends it in order, cutting from large pictures what later solid drawings
 * hide. Images are known by their headers at first and decoded when needed, ahead of time on a
 * GPU. The queue holds bare SDL texture pointers, so it is flushed or emptied before textures it
 * may name are destroyed. moveTo() swaps the SDL renderer under living textures.
 */
#include "engine/backend/SdlRenderer.h"

#include "engine/backend/CoveredRows.h"
#include "engine/backend/ImageDecoder.h"
#include "engine/backend/SdlTexture.h"
#include "engine/backend/TexelBounds.h"
#include "engine/base/ImageHeader.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Halves go up on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2. A plain cast would cut
// toward zero and shift edges left of the origin differently from those right of it.
int roundPixel(float value) {
    return static_cast<int>(std::floor(value + 0.5f));
}

// Rounds the edges and takes the size from them, so that rectangles sharing an edge neither gap
// nor overlap: 0.4 to 10.6 becomes 0 to 11, and a neighbour starting at 10.6 starts at 11.
SDL_Rect roundRect(const Rect& rect) {
    const int x0 = roundPixel(rect.minX());
    const int y0 = roundPixel(rect.minY());
    return {x0, y0, roundPixel(rect.maxX()) - x0, roundPixel(rect.maxY()) - y0};
}

} // namespace

// Takes over both the renderer and the target surface, which the destructor releases. The renderer
// may be null until moveTo() supplies one. With a target, textures are made in its pixel format.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer), target_(target),
      scaled_(renderer, target ? target->format->format : Uint32{SDL_PIXELFORMAT_UNKNOWN}) {
    if (renderer_) {
        software_ = drawsInSoftware(renderer_);
        SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    }
}

bool SdlRenderer::drawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
    // Textures that outlive the renderer (still held by a cache) stop drawing.
    for (SdlTexture* texture : textures_) {
        texture->detach();
    }
    // The copies go while their renderer still exists, and the target surface is freed after the
    // renderer that draws into it.
    scaled_.clear();
    SDL_DestroyRenderer(renderer_);
    if (target_) {
        SDL_FreeSurface(target_);
    }
}

SDL_Texture* SdlRenderer::uploadImage(SDL_Renderer* renderer, SDL_Surface* pixels,
                                      Uint32 format) const {
    // software_ decides whether the texture can be read back, so it has to describe the renderer
    // passed in, which during moveTo() is not yet renderer_.
    SDL_Texture* texture = ScaledTextureCache::upload(renderer, pixels, format, software_);
    if (texture && !software_) {
        // Drawn at another size, a GPU's image is filtered as it is sampled (see draw).
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// Works in two steps: a new SDL texture is made for every decoded image that can be read, and only
// when all are there are they handed over. On failure the ones made so far are destroyed and the
// old renderer stays in use. Either way the renderer and target passed in belong to this call:
// kept on success, destroyed on failure.
bool SdlRenderer::moveTo(SDL_Renderer* renderer, SDL_Surface* target) {
    std::vector<std::pair<SdlTexture*, SDL_Texture*>> made;
    const Uint32 format = target ? target->format->format : Uint32{SDL_PIXELFORMAT_UNKNOWN};
    const bool wasSoftware = software_;
    software_ = drawsInSoftware(renderer); // the textures are made as the new one needs
    for (SdlTexture* texture : textures_) {
        if (!texture->isDecoded()) {
            continue; // decoded on the new renderer when first drawn
        }
        SDL_Texture* copy = nullptr;
        const bool read = texture->withPixels(
            [&](SDL_Surface* pixels) { copy = uploadImage(renderer, pixels, format); });
        if (!read && texture->backToFile()) {
            continue; // a GPU's image: decoded from its file again on the new renderer
        }
        if (!copy) {
            log("Renderer: cannot make the textures again at the new size: %s", SDL_GetError());
            for (const auto& [unused, done] : made) {
                SDL_DestroyTexture(done);
            }
            software_ = wasSoftware;
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(target);
            return false;
        }
        made.emplace_back(texture, copy);
    }
    for (const auto& [texture, copy] : made) {
        texture->replaceTexture(copy);
    }
    // Has to precede the destruction of the old renderer, as it destroys copies that belong to it.
    scaled_.setRenderer(renderer);
    pending_.clear(); // drawings on the old renderer
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (target_) {
        SDL_FreeSurface(target_);
    }
    renderer_ = renderer;
    target_ = target;
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    return true;
}

// The size comes from the header, so layout can use it before any pixel is decoded. Returns
// nullptr, with the reason logged, when the file cannot be read or its header is not understood.
Texture* SdlRenderer::loadTexture(const std::string& fullPath) {
    // Only the header now: the picture is decoded when first drawn (see SdlTexture).
    std::string error;
    const FileRead head = FileUtils::instance().getFileHead(fullPath, ImageHeader::kMaxHeadBytes);
    const std::optional<ImageHeader::Info> header =
        head ? ImageHeader::read(head.bytes, error) : std::nullopt;
    if (!header) {
        log("Renderer: cannot decode image \"%s\": %s", fullPath.c_str(),
            head               ? error.c_str()
            : head.why.empty() ? "cannot be read"
                               : head.why.c_str());
        return nullptr;
    }
    SdlTexture* made =
        engine::create<SdlTexture>(this, fullPath, static_cast<int>(header->size.width),
                                   static_cast<int>(header->size.height));
    if (made) {
        textures_.insert(made);
        if (!software_) {
            // Software decodes into its readable texture as it is first drawn.
            prefetching_.emplace(made, prefetch_.request(fullPath, made->width(), made->height()));
        }
    }
    return made;
}

ImagePrefetch::Image SdlRenderer::decodedImage(SdlTexture& texture, const std::string& path) {
    const auto job = prefetching_.find(&texture);
    // No job means software drawing, or an image whose job was already used up, as after a move to
    // another renderer; it is decoded on the spot. The mask is worked out for a GPU alone, since
    // software reads the texture itself.
    if (job == prefetching_.end()) {
        ImagePrefetch::Image image;
        image.pixels =
            ImageDecoder::decodeRgba(path, texture.width(), texture.height(), image.error);
        if (image.pixels && !software_) {
            image.mask = opacityMaskOf(*image.pixels);
        }
        return image;
    }
    ImagePrefetch::Image image = prefetch_.take(*job->second);
    // A result can be taken once, so the job goes with it.
    prefetching_.erase(job);
    return image;
}

void SdlRenderer::uploadPrefetched() {
    // Gathered first because uploading a texture can reach decodedImage(), which erases from the
    // map being walked here.
    std::vector<SdlTexture*> ready;
    for (const auto& [texture, job] : prefetching_) {
        if (prefetch_.decoded(*job)) {
            ready.push_back(texture);
        }
    }
    for (SdlTexture* texture : ready) {
        texture->sdlTexture();
    }
}

std::size_t SdlRenderer::keptBytes() const {
    std::size_t bytes = 0;
    for (const SdlTexture* texture : textures_) {
        bytes += texture->keptBytes();
    }
    return bytes;
}

void SdlRenderer::decode(SdlTexture& texture) {
    const std::string path = texture.takePendingFile();
    // The short way writes rows straight into the texture. True from it means the matter is
    // settled, including a failure it has logged; false sends the image through a whole decoded
    // picture below.
    if (software_ && !prefetching_.count(&texture) && decodeIntoTexture(texture, path)) {
        return;
    }
    ImagePrefetch::Image image = decodedImage(texture, path);
    if (!image.pixels) {
        log("Renderer: cannot decode image \"%s\": %s", path.c_str(), image.error.c_str());
        return;
    }
    // Width and height were fixed from the header at load, and source rectangles are clipped to
    // them, so a file replaced by one of another size since then cannot be used.
    if (image.pixels->w != texture.width() || image.pixels->h != texture.height()) {
        log("Renderer: image \"%s\" changed size since it was loaded; not drawn", path.c_str());
        SDL_FreeSurface(image.pixels);
        return;
    }
    // A GPU's texture cannot be read back: the mask stands in for the pixels in the opacity
    // scan, and the image is decoded again from its file should the renderer change.
    SDL_Texture* made =
        uploadImage(renderer_, image.pixels,
                    target_ ? target_->format->format : Uint32{SDL_PIXELFORMAT_UNKNOWN});
    SDL_FreeSurface(image.pixels);
    if (!made) {
        log("Renderer: cannot make a texture of \"%s\": %s", path.c_str(), SDL_GetError());
        return;
    }
    texture.setDecoded(nullptr, made, std::move(image.mask));
}

// Returns true when nothing is left to do: the image was decoded, or decoding failed and was
// logged. Any other outcome returns false, with the half-made texture destroyed, so that decode()
// tries the whole picture.
bool SdlRenderer::decodeIntoTexture(SdlTexture& texture, const std::string& path) {
    const Uint32 format = target_ ? target_->format->format : Uint32{SDL_PIXELFORMAT_RGBA32};
    SDL_Texture* made = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING,
                                          texture.width(), texture.height());
    void* texels = nullptr;
    int pitch = 0;
    if (!made || SDL_LockTexture(made, nullptr, &texels, &pitch) != 0) {
        SDL_DestroyTexture(made);
        return false; // the whole-picture path reports it
    }
    std::string error;
    const ImageDecoder::Rows rows = ImageDecoder::decodeRows(
        path, texture.width(), texture.height(),
        [&](int y, const Uint8* rgba) {
            // Rows arrive as RGBA32 and are converted one by one into the locked memory. Row y
            // starts at y * pitch, not y * width * 4, because SDL may pad its rows.
            SDL_ConvertPixels(texture.width(), 1, SDL_PIXELFORMAT_RGBA32, rgba, texture.width() * 4,
                              format, static_cast<Uint8*>(texels) + y * pitch, pitch);
        },
        error);
    SDL_UnlockTexture(made);
    if (rows != ImageDecoder::Rows::Decoded) {
        SDL_DestroyTexture(made);
        if (rows == ImageDecoder::Rows::Failed) {
            log("Renderer: cannot decode image \"%s\": %s", path.c_str(), error.c_str());
        }
        return rows == ImageDecoder::Rows::Failed;
    }
    texture.setDecoded(nullptr, made);
    return true;
}

Texture* SdlRenderer::renderText(const std::string& fontPath, float fontSize,
                                 const std::string& utf8Text) {
    TTF_Font* font = fonts_.get(fontPath, roundPixel(fontSize));
    if (!font) {
        return nullptr;
    }
    SDL_Surface* rendered = nullptr;
    // Empty text still gets a texture, one transparent pixel wide and a line high, so that callers
    // have a height to lay out by.
    if (utf8Text.empty()) {
        rendered =
            SDL_CreateRGBSurfaceWithFormat(0, 1, TTF_FontHeight(font), 32, SDL_PIXELFORMAT_RGBA32);
        if (rendered) {
            SDL_FillRect(rendered, nullptr, 0);
        }
    } else {
        // Wrap length 0: lines break at newlines only.
        rendered = TTF_RenderUTF8_Blended_Wrapped(font, utf8Text.c_str(), {255, 255, 255, 255}, 0);
    }
    if (!rendered) {
        log("Renderer: cannot render text with \"%s\": %s", fontPath.c_str(), TTF_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        log("Renderer: cannot convert text: %s", SDL_GetError());
        return nullptr;
    }
    return makeTexture(rgba, fontPath);
}

// Takes over rgba: it is freed on failure and in software, and otherwise handed to the new
// SdlTexture.
Texture* SdlRenderer::makeTexture(SDL_Surface* rgba, const std::string& what) {
    // In software the texture is plain memory to read back: the image is held once. Before
    // there is an SDL renderer the copy waits for it (see moveTo).
    SDL_Texture* texture =
        renderer_ ? uploadImage(renderer_, rgba,
                                target_ ? target_->format->format : Uint32{SDL_PIXELFORMAT_UNKNOWN})
                  : nullptr;
    if (!texture && renderer_) {
        log("Renderer: cannot make a texture of \"%s\": %s", what.c_str(), SDL_GetError());
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    // Read before the surface may be freed just below.
    const int width = rgba->w;
    const int height = rgba->h;
    if (software_) {
        SDL_FreeSurface(rgba);
        rgba = nullptr;
    }
    SdlTexture* made = engine::create<SdlTexture>(this, rgba, texture, width, height);
    if (made) {
        textures_.insert(made);
    }
    return made;
}

void SdlRenderer::forgetTexture(SdlTexture* texture) {
    // Its drawings so far (and its copies') go to SDL before it, and they, are destroyed.
    flush();
    textures_.erase(texture);
    // A job left behind would keep a dangling pointer as its key, and uploadPrefetched() would
    // call into the destroyed texture.
    if (const auto job = prefetching_.find(texture); job != prefetching_.end()) {
        prefetch_.drop(*job->second);
        prefetching_.erase(job);
    }
    scaled_.forget(texture);
}

void SdlRenderer::setViewMapping(float scale, float offsetX, float offsetY) {
    scale_ = scale;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
}

Size SdlRenderer::outputSize() const {
    int w = 0;
    int h = 0;
    // Asked of SDL afresh, so it can differ during a frame from outputH_, which beginFrame() fixes
    // for toPixels().
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

void SdlRenderer::beginFrame(Color4B clear) {
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    // Whatever was queued and not flushed is dropped. The clear is queued like any drawing, which
    // lets flush() leave it out when the frame covers it completely.
    pending_.clear();
    pending_.push_back({nullptr,
                        {},
                        {0, 0, outputW_, outputH_},
                        SDL_BLENDMODE_NONE,
                        {clear.r, clear.g, clear.b, clear.a},
                        SDL_FLIP_NONE,
                        false,
                        true});
    drawCount_ = 0;
}

SDL_Rect SdlRenderer::toPixels(const Rect& design) const {
    // y up in design space, y down in pixels.
    const float left = design.minX() * scale_ + offsetX_;
    const float right = design.maxX() * scale_ + offsetX_;
    // The upper edge in design space becomes the smaller y. With an output 600 high, scale 2 and
    // no offset, a rectangle from y 10 to 20 runs from pixel 560 to 580. Edges are rounded rather
    // than sizes, as in roundRect.
    const float top = static_cast<float>(outputH_) - (design.maxY() * scale_ + offsetY_);
    const float bottom = static_cast<float>(outputH_) - (design.minY() * scale_ + offsetY_);
    const int x0 = roundPixel(left);
    const int y0 = roundPixel(top);
    return {x0, y0, roundPixel(right) - x0, roundPixel(bottom) - y0};
}

// Chooses what to draw the quad from: the texture itself, a cached resampled copy, or, on a GPU,
// the texture scaled as it is sampled. The result is queued with the area it is known to hide.
void SdlRenderer::draw(const DrawQuad& quad) {
    auto* texture = static_cast<SdlTexture*>(quad.texture);
    if (!texture) {
        return;
    }
    if (texture->owner() != this) {
        if (!reportedForeignTexture_) {
            log("Renderer: a texture of another renderer was drawn; skipped");
            reportedForeignTexture_ = true;
        }
        return;
    }
    const SDL_Rect whole{0, 0, texture->width(), texture->height()};
    const SDL_Rect wanted = roundRect(quad.source);
    SDL_Rect source;
    const SDL_Rect dest = toPixels(quad.destination);
    const SDL_Rect output{0, 0, outputW_, outputH_};
    // Returns before the image has to be decoded when no texel is wanted or the quad is off
    // screen. It also leaves dest with a positive size, which the copies made below are given.
    if (!SDL_IntersectRect(&wanted, &whole, &source) || !SDL_HasIntersection(&dest, &output)) {
        return;
    }
    const bool tinted =
        quad.opacity != 255 || quad.color.r != 255 || quad.color.g != 255 || quad.color.b != 255;
    // A colour leaves alpha alone, so a tinted opaque picture still needs no blending; an opacity
    // below 255 does.
    const bool opaque = quad.opacity == 255 && texture->isOpaque(source);
    // In software, a colour and opacity drawn again go into a cached copy (see
    // ScaledTextureCache); a GPU modulates for free.
    const bool resized = source.w != dest.w || source.h != dest.h || quad.flipX || quad.flipY;
    ScaledTextureCache::Look look{dest.w, dest.h, quad.flipX, quad.flipY};
    ScaledTextureCache::Copy copy;
    bool foldTint = false;
    // Example: a sprite at its own size and half opacity is drawn with modulation in the first
    // frame; the same look in the next frame gets a copy with the tint already in it, and foldTint
    // keeps it from being applied twice. The look's tint then goes back to white, so that the
    // resampled copy made further down is a plain one.
    if (tinted && software_) {
        look.tint = {quad.color.r, quad.color.g, quad.color.b, quad.opacity};
        copy = scaled_.getRepeated(*texture, source, look);
        foldTint = copy.texture != nullptr;
        look.tint = {255, 255, 255, 255};
    }
    // A GPU scales and mirrors as it samples; software needs the resampled copies, whose
    // exact pixels the headless pictures and the tests are made of. A picture drawn again at
    // the same size comes from such a copy on a GPU too: a plain copy is the cheapest thing a
    // GPU draws (llvmpipe's filtering costs more than the copy), and a screen's pictures
    // mostly stay at their size from frame to frame.
    bool gpuScales = resized && !software_;
    // The first time round there is no copy and the GPU scales; once one is there gpuScales turns
    // false, which also opens the way to the trimming below.
    if (gpuScales) {
        copy = scaled_.getRepeated(*texture, source, look);
        gpuScales = copy.texture == nullptr;
    }
    bool own = false;
    if (!copy.texture && resized && !gpuScales) {
        copy = scaled_.get(*texture, source, look);
    } else if (!copy.texture) {
        // Reached when no resizing is needed or the GPU does it: the texture is drawn from its own
        // source rectangle.
        copy.texture = texture->sdlTexture();
        own = true;
    }
    if (!copy.texture) {
        return;
    }
    const int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
    const SDL_Color tint = foldTint
                               ? SDL_Color{255, 255, 255, 255}
                               : SDL_Color{quad.color.r, quad.color.g, quad.color.b, quad.opacity};
    // A copy is exactly the size it is drawn at.
    Drawing drawing{copy.texture, own ? source : SDL_Rect{0, 0, dest.w, dest.h},
                    dest,         opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND,
                    tint,         static_cast<SDL_RendererFlip>(flip),
                    gpuScales,    false};
    if (opaque) {
        drawing.cover = dest;
    } else if (!gpuScales) {
        // Left out for GPU scaling, where texels and pixels do not match one to one. A copy with
        // the tint folded in was measured after tinting, so its bounds already reflect the
        // opacity; for the rest tint.a has to be 255 before solid rows can hide anything.
        const TexelBounds::Shown& shown = own ? texture->shown(source) : copy.shown;
        if (tint.a == 255 && shown.solidRows.h > 0) {
            Drawing solid = drawing;
            keepOnly(solid, shown.solidRows);
            drawing.cover = solid.dest;
        }
        keepOnly(drawing, shown.visible);
    }
    // A picture with nothing visible is not queued, yet it still counts as a draw.
    if (drawing.dest.w > 0 && drawing.dest.h > 0) {
        pending_.push_back(drawing);
    }
    ++drawCount_;
}

// Cuts a drawing down to the given texels, in the texture's coordinates, and moves dest by the
// same amount. With source x 10 and dest x 100, both 20 wide, keeping texels 15 to 20 leaves dest
// x 105, 5 wide. No overlap leaves a width or height of zero or less, which draw() checks for.
void SdlRenderer::keepOnly(Drawing& drawing, const SDL_Rect& texels) {
    SDL_Rect kept{texels.x, texels.y, 0, 0};
    SDL_IntersectRect(&texels, &drawing.source, &kept);
    drawing.dest = {drawing.dest.x + kept.x - drawing.source.x,
                    drawing.dest.y + kept.y - drawing.source.y, kept.w, kept.h};
    drawing.source = kept;
}

void SdlRenderer::fillRect(const Rect& designRect, Color4B color) {
    const SDL_Rect dest = toPixels(designRect);
    if (dest.w <= 0 || dest.h <= 0) {
        return;
    }
    pending_.push_back({nullptr,
                        {},
                        dest,
                        color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND,
                        {color.r, color.g, color.b, color.a},
                        SDL_FLIP_NONE,
                        false,
                        false,
                        color.a == 255 ? dest : SDL_Rect{}});
}

bool SdlRenderer::worthTrimming(const Drawing& drawing) const {
    // submit() draws a scaled picture whole whatever piece it is given, so cutting it up would
    // draw it repeatedly.
    if (drawing.scaled) {
        return false;
    }
    // Each costs a look over the rest of the frame: a large picture has the pixels to gain.
    const SDL_Rect output{0, 0, outputW_, outputH_};
    SDL_Rect shown;
    return SDL_IntersectRect(&drawing.dest, &output, &shown) &&
           static_cast<long>(shown.w) * shown.h * 4 >= static_cast<long>(outputW_) * outputH_;
}

// The queue is in painting order, so only drawings from next on can hide this one. An empty result
// means that it is hidden completely.
std::vector<SDL_Rect> SdlRenderer::uncovered(const Drawing& drawing, std::size_t next) const {
    std::vector<SDL_Rect> covers;
    for (std::size_t i = next; i < pending_.size(); ++i) {
        if (pending_[i].cover.w > 0 && pending_[i].cover.h > 0) {
            covers.push_back(pending_[i].cover);
        }
    }
    const SDL_Rect output{0, 0, outputW_, outputH_};
    SDL_Rect shown{};
    SDL_IntersectRect(&drawing.dest, &output, &shown);
    return CoveredRows::uncovered(shown, covers);
}

void SdlRenderer::submit(const Drawing& drawing, const SDL_Rect& dest) {
    const SDL_Color& c = drawing.color;
    if (drawing.clear || !drawing.texture) {
        // Blend mode, colour and modulation persist in SDL between calls, and one texture may be
        // queued with several tints, so they are set anew for each submission.
        SDL_SetRenderDrawBlendMode(renderer_, drawing.blend);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        if (drawing.clear) {
            SDL_RenderClear(renderer_); // a clear of the whole output is the cheap kind
        } else {
            SDL_RenderFillRect(renderer_, &dest);
        }
        return;
    }
    SDL_SetTextureBlendMode(drawing.texture, drawing.blend);
    SDL_SetTextureColorMod(drawing.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(drawing.texture, c.a);
    if (drawing.scaled) {
        SDL_RenderCopyEx(renderer_, drawing.texture, &drawing.source, &drawing.dest, 0.0, nullptr,
                         drawing.flip);
        return;
    }
    // Texels map one to one onto pixels here, so the source loses what dest loses.
    const SDL_Rect source{drawing.source.x + dest.x - drawing.dest.x,
                          drawing.source.y + dest.y - drawing.dest.y, dest.w, dest.h};
    SDL_RenderCopy(renderer_, drawing.texture, &source, &dest);
}

void SdlRenderer::flush() {
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Drawing& drawing = pending_[i];
        if (!worthTrimming(drawing) && !drawing.clear) {
            submit(drawing, drawing.dest);
            continue;
        }
        const std::vector<SDL_Rect> pieces = uncovered(drawing, i + 1);
        // A clear ignores rectangles, so it is all or nothing: any uncovered piece brings the
        // whole clear, and none at all skips it.
        if (drawing.clear && !pieces.empty()) {
            submit(drawing, drawing.dest);
            continue;
        }
        for (const SDL_Rect& piece : pieces) {
            submit(drawing, piece);
        }
    }
    pending_.clear();
}

void SdlRenderer::endFrame() {
    // Everything queued has to reach SDL before the picture is presented, and before the cache
    // drops idle copies. Prefetched images are uploaded after presenting, so that their cost does
    // not hold back this frame.
    flush();
    SDL_RenderPresent(renderer_);
    scaled_.endFrame();
    uploadPrefetched();
    lastDrawCount_ = drawCount_;
    ++framesDrawn_;
}

} // namespace engine
