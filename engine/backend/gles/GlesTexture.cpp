/*
 * Holds one GL texture together with the function that can make its pixels again. The constructor
 * uploads at once if a context exists; otherwise, and after each context change, name() does it
 * when the texture is next needed. Comparing generation_ with the owner's tells whether name_ is
 * still valid, and a null owner_ means the renderer has gone, so GL is left alone.
 */
#include "engine/backend/gles/GlesTexture.h"

#include "engine/backend/gles/GlesRenderer.h"
#include "engine/base/Log.h"

#include <utility>
#include <vector>

namespace engine {

GlesTexture::GlesTexture(GlesRenderer* owner, const RgbaImage& first, Source source)
    : Texture(first.width, first.height), owner_(owner), source_(std::move(source)),
      mask_(first.pixels.data(), first.width, first.height, first.width * 4) {
    if (owner_->generation() != 0) {
        upload(first);
    }
}

GlesTexture::~GlesTexture() {
    if (!owner_) {
        return;
    }
    // A name from a lost context is gone with it and must not be deleted in the new one.
    if (name_ && generation_ == owner_->generation()) {
        glDeleteTextures(1, &name_);
    }
    owner_->forgetTexture(this);
}

GLuint GlesTexture::name() {
    if (!owner_ || owner_->generation() == 0) {
        return 0;
    }
    if (generation_ != owner_->generation()) {
        // The old name belongs to a lost context and is dropped without a GL delete. The
        // generation is stored before the source is tried, so a failure is logged once and later
        // calls return 0 until another context comes.
        name_ = 0;
        generation_ = owner_->generation();
        std::optional<RgbaImage> again = source_();
        // The size was fixed at construction and callers' source rectangles rely on it, so a
        // picture of another size is refused.
        if (!again || again->width != width() || again->height != height()) {
            log("Renderer: a texture could not be made again for a new GL context");
            mask_ = {}; // drawn as nothing, it hides nothing
            return 0;
        }
        upload(*again);
    }
    return name_;
}

void GlesTexture::upload(const RgbaImage& image) {
    // Premultiplied, so filtering never pulls in the colour of transparent texels.
    std::vector<unsigned char> pixels(image.pixels);
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100, and
            // alpha 255 leaves the value as it was.
            pixels[i + c] = static_cast<unsigned char>((pixels[i + c] * alpha + 127) / 255);
        }
    }
    generation_ = owner_->generation();
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    // The default minifying filter needs mipmaps, which are not made here. OpenGL ES 2 also needs
    // edge clamping for sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
}

} // namespace engine
