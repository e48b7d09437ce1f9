/*
 * Collects textured quads on the CPU and sends each run that shares a texture to GL as one indexed
 * draw. create() must succeed in the current context first; then each frame calls begin(), add()
 * for each quad and a last flush(). add() itself flushes when the texture changes or the batch is
 * full, so quads reach GL in the order they were added. A zero program_ marks a batch that cannot
 * draw, and begin() and add() then do nothing.
 */
#include "engine/backend/gles/GlesQuadBatch.h"

#include "engine/base/Log.h"

#include <cstdint>

namespace engine {

namespace {

const char* const kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aBounds;
attribute vec4 aColor;
varying vec2 vTexCoord;
varying vec4 vBounds;
varying vec4 vColor;
void main() {
    vTexCoord = aTexCoord;
    vBounds = aBounds;
    vColor = aColor;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// The texel and vColor are both premultiplied, so their product is too, as the blend function set
// in begin() expects.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vTexCoord;
varying vec4 vBounds;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, clamp(vTexCoord, vBounds.xy, vBounds.zw)) * vColor;
}
)";

// Attribute slots shared by link(), which ties the shader names to them, and begin(), which points
// them at the vertex data.
enum Attribute : GLuint { kPosition, kTexCoord, kBounds, kColor };

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[512] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        log("Renderer: shader does not compile: %s", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(GLuint vertex, GLuint fragment) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect only at the next link, so they must come before glLinkProgram.
    glBindAttribLocation(program, kPosition, "aPosition");
    glBindAttribLocation(program, kTexCoord, "aTexCoord");
    glBindAttribLocation(program, kBounds, "aBounds");
    glBindAttribLocation(program, kColor, "aColor");
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[512] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        log("Renderer: shader program does not link: %s", text);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The offset is in bytes into the buffer bound to GL_ARRAY_BUFFER at the time of the call, so the
// vertex buffer must be bound first. A Vertex is 12 floats, which gives a stride of 48 bytes and
// offsets of 0, 8, 16 and 32.
void pointAttribute(GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(GlesQuadBatch::Vertex),
                          reinterpret_cast<const void*>(offset));
}

} // namespace

bool GlesQuadBatch::create() {
    program_ = 0;
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) {
        // One of the two may have compiled; deleting the name 0 is ignored by GL.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    program_ = link(vertex, fragment);
    if (!program_) {
        return false;
    }
    textureUniform_ = glGetUniformLocation(program_, "uTexture");
    std::vector<std::uint16_t> indices;
    indices.reserve(kMaxQuads * 6);
    // Two triangles per quad over its four corners: quad 1 gives 4, 5, 6 and 4, 6, 7. The highest
    // index is 1023 * 4 + 3 = 4095, so 16 bits are enough; raising kMaxQuads beyond 16384 would
    // overflow them.
    for (std::uint16_t quad = 0; quad < kMaxQuads; ++quad) {
        const std::uint16_t first = quad * 4;
        for (std::uint16_t corner : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(first + corner);
        }
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof indices[0], indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    vertices_.clear();
    return true;
}

bool GlesQuadBatch::isAlive() const {
    return program_ != 0 && glIsProgram(program_) == GL_TRUE;
}

void GlesQuadBatch::destroy() {
    if (!isAlive()) {
        return;
    }
    glDeleteProgram(program_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    program_ = 0;
}

void GlesQuadBatch::begin() {
    vertices_.clear();
    // No real texture is named 0, so the first add() of a frame always takes up its own texture.
    texture_ = 0;
    if (!program_) {
        return;
    }
    glUseProgram(program_);
    glUniform1i(textureUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    pointAttribute(kPosition, 2, offsetof(Vertex, x));
    pointAttribute(kTexCoord, 2, offsetof(Vertex, u));
    pointAttribute(kBounds, 4, offsetof(Vertex, minU));
    pointAttribute(kColor, 4, offsetof(Vertex, r));
    glEnable(GL_BLEND);
    // Source colours already carry their alpha, hence GL_ONE: white at half opacity over black
    // gives 0.5 + 0 * 0.5 = 0.5.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

void GlesQuadBatch::add(GLuint texture, const Quad& quad) {
    if (!program_ || !texture) {
        return;
    }
    // Quads are not sorted by texture, since blending depends on order: textures A, B, A cost
    // three draws. The flush must run before texture_ changes, as the waiting quads belong to the
    // old one.
    if (texture != texture_ || vertices_.size() == kMaxQuads * 4) {
        flush();
        texture_ = texture;
    }
    vertices_.insert(vertices_.end(), quad.begin(), quad.end());
}

void GlesQuadBatch::flush() {
    if (vertices_.empty()) {
        return;
    }
    // Bound here and not in add(), because a texture uploading itself between two quads changes
    // the binding.
    glBindTexture(GL_TEXTURE_2D, texture_);
    // A fresh store each time: the driver need not wait for the previous draw.
    glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(Vertex), vertices_.data(),
                 GL_STREAM_DRAW);
    const std::size_t quads = vertices_.size() / 4;
    // With an index buffer bound, the null pointer means offset 0 into it.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
    drawn_ += quads;
    vertices_.clear();
}

} // namespace engine
