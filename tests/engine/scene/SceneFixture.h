#pragma once

#include "tests/support/AssetFolderTest.h"

namespace scenetest {

// The scene tests' images by file name.
class SceneTest : public testsupport::AssetFolderTest {
protected:
    SceneTest() {
        renderer.imageSizes = {{"star.png", {50, 46}},   {"star_grey.png", {50, 46}},
                               {"hero.png", {256, 128}}, {"icon40.png", {40, 30}},
                               {"icon60.png", {60, 30}}, {"icon80.png", {80, 50}}};
    }
};

} // namespace scenetest
