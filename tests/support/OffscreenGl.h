#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <vector>

// An OpenGL ES 2 context on an off-screen surface (Mesa's surfaceless EGL): what the phone's
// GL surface gives the renderer, with no display. Destroying it loses every GL object, as an
// Android app in the background may.
class OffscreenGl {
public:
    OffscreenGl(int width, int height) : width_(width), height_(height) {
        auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getDisplay) {
            return;
        }
        display_ = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
            display_ = EGL_NO_DISPLAY;
            return;
        }
        const EGLint configAttrs[] = {EGL_SURFACE_TYPE,
                                      EGL_PBUFFER_BIT,
                                      EGL_RENDERABLE_TYPE,
                                      EGL_OPENGL_ES2_BIT,
                                      EGL_RED_SIZE,
                                      8,
                                      EGL_GREEN_SIZE,
                                      8,
                                      EGL_BLUE_SIZE,
                                      8,
                                      EGL_ALPHA_SIZE,
                                      8,
                                      EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display_, configAttrs, &config_, 1, &count) || count == 0) {
            return;
        }
        eglBindAPI(EGL_OPENGL_ES_API);
        create();
    }

    // The display stays initialised: terminating it unloads Mesa's driver, whose own
    // allocations would then show as leaks of an unknown module.
    ~OffscreenGl() { destroy(); }

    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool ok() const { return context_ != EGL_NO_CONTEXT; }

    // A fresh context in place of the current one: every GL object of the old one is gone.
    void recreate() {
        destroy();
        create();
    }

    // RGBA of the pixel at (x, y), counted from the lower left as GL does.
    std::array<int, 4> pixel(int x, int y) const {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    // The whole surface, rows top to bottom, RGBA.
    std::vector<unsigned char> pixelsTopDown() const {
        std::vector<unsigned char> bottomUp(static_cast<std::size_t>(width_) * height_ * 4);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        std::vector<unsigned char> topDown(bottomUp.size());
        const std::size_t row = static_cast<std::size_t>(width_) * 4;
        for (int y = 0; y < height_; ++y) {
            std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                        topDown.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row));
        }
        return topDown;
    }

private:
    void create() {
        const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, contextAttrs);
        const EGLint surfaceAttrs[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
        surface_ = eglCreatePbufferSurface(display_, config_, surfaceAttrs);
        if (context_ == EGL_NO_CONTEXT || surface_ == EGL_NO_SURFACE ||
            !eglMakeCurrent(display_, surface_, surface_, context_)) {
            destroy();
        }
    }

    void destroy() {
        if (display_ == EGL_NO_DISPLAY) {
            return;
        }
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_ != EGL_NO_SURFACE) {
            eglDestroySurface(display_, surface_);
        }
        if (context_ != EGL_NO_CONTEXT) {
            eglDestroyContext(display_, context_);
        }
        surface_ = EGL_NO_SURFACE;
        context_ = EGL_NO_CONTEXT;
    }

    int width_;
    int height_;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
};
