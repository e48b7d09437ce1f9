#pragma once

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"
#include "tests/support/AssetFolderTest.h"

namespace uitest {

// A Director with a 960 x 540 view and a fake renderer, an asset root of files the test
// writes (a sheet "sheets/test.json" with frames "a.png" 40x20 and "b.png" 60x30, a font,
// and image files), the log captured; everything is emptied afterwards.
class UiTest : public testsupport::AssetFolderTest {
protected:
    UiTest() {
        renderer.imageSizes = {{"sheet.png", {256, 256}},
                               {"box.png", {100, 40}},
                               {"box_down.png", {100, 40}},
                               {"wide.png", {200, 20}}};
    }
    void SetUp() override {
        AssetFolderTest::SetUp();
        setFrame(engine::Size(960, 540));
        write("res/sheets/sheet.png");
        write("res/sheets/test.json",
              R"({"image":"sheet.png","frames":{"a.png":{"x":0,"y":0,"w":40,"h":20},)"
              R"("b.png":{"x":40,"y":0,"w":60,"h":30}}})");
        write("res/box.png");
        write("res/box_down.png");
        write("res/wide.png");
        write("res/font.ttf");
        write("res/Avengeance Mightiest Avenger.ttf");
    }

    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
        return scene;
    }
    void touch(engine::TouchKind kind, int id, engine::Vec2 at) {
        engine::Director::instance().queueTouch(kind, id, at);
        engine::Director::instance().mainLoop(1.0f / 60);
    }
};

} // namespace uitest
