#pragma once

#include <GLES2/gl2.h>

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

// Textured quads drawn in as few calls as the texture changes allow: one shader program,
// a streamed vertex buffer and a fixed index buffer. Each texel is clamped to the quad's own
// texel bounds, so a frame of a sheet drawn scaled never shows its neighbour's edge.
class GlesQuadBatch {
public:
    struct Vertex {
        float x, y;                   // clip space
        float u, v;                   // texture coordinates
        float minU, minV, maxU, maxV; // where sampling is clamped
        float r, g, b, a;             // premultiplied colour the texels are multiplied by
    };
    using Quad = std::array<Vertex, 4>; // lower left, lower right, upper right, upper left

    // Builds the program and buffers in the current context (names of a lost context are
    // dropped, never deleted). False, after a log line, when the shaders do not build.
    bool create();
    // True while the objects made by create() belong to the current context.
    bool isAlive() const;
    void destroy();

    // Makes the program, buffers and blending current before a frame's quads.
    void begin();
    void add(GLuint texture, const Quad& quad);
    void flush();

    // Quads handed to GL since construction.
    std::size_t quadsDrawn() const { return drawn_; }

private:
    static constexpr std::size_t kMaxQuads = 1024;

    GLuint program_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLint textureUniform_ = -1;
    GLuint texture_ = 0;
    std::vector<Vertex> vertices_;
    std::size_t drawn_ = 0;
};

} // namespace engine
