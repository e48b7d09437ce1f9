#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/core/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/support/FakeRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// An asset root of files the test writes (search path "res"), a fake renderer on a fresh
// Director, and the log captured; the Director and every cache are emptied afterwards.
class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "berry-assets-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        engine::FileUtils::instance().setAssetRoots({root_});
        engine::FileUtils::instance().setSearchPaths({"res"});
        engine::Director::instance().reset();
        engine::Director::instance().setRenderer(&renderer);
        previousSink_ =
            engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        engine::Director::instance().reset();
        engine::SpriteFrameCache::instance().removeAll();
        engine::AnimationCache::instance().removeAll();
        engine::TextureCache::instance().removeAllTextures();
        engine::AutoreleasePool::instance().drain();
        engine::FileUtils::instance().setAssetRoots({});
        engine::FileUtils::instance().setSearchPaths({});
        engine::setLogSink(previousSink_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // A window of this many pixels showing the 960 x 540 design area with no border.
    static void setFrame(engine::Size frame) {
        engine::View* view = engine::View::create("test", frame);
        view->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::NoBorder);
        engine::Director::instance().setView(view);
    }
    // Writes a file under the asset root ("res/star.png"); images need only exist.
    void write(const std::string& relative, const std::string& contents = "") {
        const std::filesystem::path full = std::filesystem::path(root_) / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << contents;
    }
    // Whether a log line holds `part`.
    bool logged(const std::string& part) const {
        for (const std::string& line : logs) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    FakeRenderer renderer;
    std::vector<std::string> logs;
    std::string root_;

private:
    engine::LogSink previousSink_;
};

} // namespace testsupport
