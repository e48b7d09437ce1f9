#pragma once

#include "engine/backend/gles/RgbaImage.h"
#include "engine/core/OpacityMask.h"
#include "engine/core/Renderer.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

class GlesRenderer;

// A texture of the GLES renderer. It knows how to make its pixels again (decode the file,
// draw the text), so when the GL context is lost and a new one made, it uploads itself anew
// the first time it is drawn. Which of its texels are opaque is kept from the decode, as GL
// cannot read a texture back: a frame hidden under it (a level under its pause panel) is
// then known to show nothing new.
class GlesTexture : public Texture {
public:
    using Source = std::function<std::optional<RgbaImage>()>;

    // `first` is what `source` gave just now: it is uploaded at once when a context exists.
    GlesTexture(GlesRenderer* owner, const RgbaImage& first, Source source);
    ~GlesTexture() override;

    // The GL name in the renderer's current context, uploaded when needed; 0 when the
    // pixels cannot be made again or the renderer is gone.
    GLuint name();
    GlesRenderer* owner() const { return owner_; }
    // The renderer is going away: draw nothing from now on.
    void detach() { owner_ = nullptr; }

    bool isOpaqueRegion(const Rect& texels) override { return mask_.opaqueRegion(texels); }

private:
    void upload(const RgbaImage& image);

    GlesRenderer* owner_;
    Source source_;
    OpacityMask mask_;
    GLuint name_ = 0;
    // The renderer's context generation the name belongs to (0: none).
    std::uint64_t generation_ = 0;
};

} // namespace engine
