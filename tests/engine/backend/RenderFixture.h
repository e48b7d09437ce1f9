/*
 * Sets up a Director, a view and a software renderer for a test, and offers short calls to fill
 * the scene and draw it. A test calls start() first, since the images are loaded through the
 * renderer created there, then adds sprites and nodes, then calls frame() and inspects the pixels.
 * Images are written to a temporary folder as PNG files on first use and kept for the rest of the
 * test.
 */
#pragma once

#include "BackendTestSupport.h"
#include "engine/backend/SoftwareRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace backendtest {

// Small scenes drawn by the Director into a software renderer, with test images made on
// the fly: "quad" (16 x 16, red / green above blue / yellow), "ramp" (16 x 16 white, alpha
// rising to the right), "white" (16 x 16), "rows" (16 x 32, each row its own colour),
// "checker" (128 x 128, 8-pixel squares, opaque).
class RenderFixture : public ::testing::Test {
protected:
    // Called by the test itself, as output and design sizes differ between tests. NoBorder takes
    // the larger of the two scales and crops the rest: a 64 x 64 design on 96 x 48 is drawn at
    // 1.5, not 0.75.
    void start(int outputW, int outputH, engine::Size design) {
        renderer = engine::SoftwareRenderer::create(outputW, outputH);
        ASSERT_TRUE(renderer);
        engine::View* view = engine::View::create("test", engine::Size(outputW, outputH));
        view->setDesignResolutionSize(design.width, design.height,
                                      engine::ResolutionPolicy::NoBorder);
        director().setView(view);
        director().setRenderer(renderer.get());
        director().setClearColor({40, 40, 40, 255});
        scene = engine::Scene::create();
        director().runWithScene(scene);
    }

    void TearDown() override {
        // The Director is shared by all tests in the process, so it is reset first and lets go of
        // the renderer pointer it was given. The textures go next, and the renderer that loaded
        // them last.
        director().reset();
        textures_.clear();
        renderer.reset();
    }

    static engine::Director& director() { return engine::Director::instance(); }

    engine::Texture* image(const std::string& name) {
        // Sprites with the same image name share one texture, and the file is written once.
        auto it = textures_.find(name);
        if (it != textures_.end()) {
            return it->second.get();
        }
        const std::string path = dir.file(name + ".png");
        if (name == "quad") {
            writeImage(path, 16, 16, [](int x, int y) {
                return y < 8 ? (x < 8 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255})
                             : (x < 8 ? Rgba{0, 0, 255, 255} : Rgba{255, 255, 0, 255});
            });
        } else if (name == "ramp") {
            // Alpha is 0 in the left column and 15 * 17 = 255 in the right one.
            writeImage(path, 16, 16, [](int x, int) { return Rgba{255, 255, 255, Uint8(x * 17)}; });
        } else if (name == "white") {
            writeImage(path, 16, 16, [](int, int) { return Rgba{255, 255, 255, 255}; });
        } else if (name == "rows") {
            writeImage(path, 16, 32, [](int, int y) {
                // Red is y * 8, from 0 to 248, and differs in every row, so a pixel's red value
                // tells which row was drawn.
                return Rgba{Uint8(y * 8), Uint8(y % 2 ? 200 : 60), Uint8(255 - y * 8), 255};
            });
        } else if (name == "checker") {
            writeImage(path, 128, 128, [](int x, int y) {
                return (x / 8 + y / 8) % 2 ? Rgba{250, 200, 40, 255} : Rgba{30, 90, 200, 255};
            });
        }
        engine::Texture* texture = renderer->loadTexture(path);
        textures_.emplace(name, texture);
        return texture;
    }

    // A sprite of the whole image, added to the scene (or to `parent`).
    engine::Sprite* sprite(const std::string& imageName, engine::Vec2 at,
                           engine::Node* parent = nullptr) {
        engine::Texture* texture = image(imageName);
        const engine::Rect whole(0, 0, static_cast<float>(texture->width()),
                                 static_cast<float>(texture->height()));
        engine::Sprite* made =
            engine::Sprite::createWithSpriteFrame(engine::SpriteFrame::create(texture, whole));
        // The position is relative to the parent when one is given, otherwise to the scene.
        made->setPosition(at);
        (parent ? parent : scene)->addChild(made);
        return made;
    }

    engine::Node* node(engine::Vec2 at) {
        engine::Node* made = engine::Node::create();
        made->setPosition(at);
        scene->addChild(made);
        return made;
    }

    // One frame through the Director; the pixels of the result.
    SDL_Surface* frame() {
        director().mainLoop(1.0f / 60);
        // The surface remains the renderer's, so callers must not free it or use it after
        // TearDown.
        return renderer->surface();
    }

    std::unique_ptr<engine::SoftwareRenderer> renderer;
    // Null until start() has run.
    engine::Scene* scene = nullptr;
    TempDir dir;

private:
    // Holds a reference to each texture for the length of the test.
    std::map<std::string, engine::RefPtr<engine::Texture>> textures_;
};

} // namespace backendtest
