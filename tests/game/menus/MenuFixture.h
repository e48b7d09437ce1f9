#pragma once

#include "engine/backend/SoftwareRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/core/View.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "engine/platform/RoutingJniBackend.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Widget.h"
#include "game/BuildSettings.h"
#include "game/app/DataUtil.h"
#include "game/app/GameApplication.h"
#include "game/services/HttpClientUtil.h"
#include "game/services/MobClickCpp.h"
#include "tests/support/HeadlessGameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The real game in this process (see HeadlessGame): real assets, a software surface, the
// host's requests, the sounds, the analytics calls and the log recorded, a fresh writable
// directory. Downloads go to a closed port unless a test points them at a server.
class MenuFixture : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openGame("menus"));
        dir_ = game_.dir();
        restart();
        HttpClientUtil::getInstance()->setBaseUrl("https://127.0.0.1:9/");
    }

    // As after a new process start: no scene, a 960 x 540 view, the play state cleared.
    void restart() {
        game_.resetDirector();
        resetPlayState();
    }

    void TearDown() override {
        waitForDownloads();
        game_.close();
        engine::HttpClient::instance().setCaFile("");
    }

    // The launch hook of the one application object of this test program.
    static void launch() {
        static GameApplication* app = new GameApplication();
        (void)app;
        engine::Application::instance()->applicationDidFinishLaunching();
    }

    static void resetPlayState() {
        DataUtil::iCurrentLevelId = 0;
        DataUtil::bIsStart = false;
        DataUtil::bIsShowDialog = false;
        DataUtil::bIsShowExitDialog = false;
        DataUtil::bIsShowBanner = false;
        DataUtil::bIsGameMenu = false;
    }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Director::instance().mainLoop(1.0f / 60);
        }
    }

    // Writes a file into the writable directory.
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ + name, std::ios::binary) << bytes;
    }
    // A promoted app's icon (the packaged sample icon) saved under `name`.
    void writeIcon(const std::string& name) const {
        std::filesystem::copy_file(BERRY_SOURCE_DIR "/assets/res/promo/icon1.png", dir_ + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Steps until every download has completed.
    static void waitForDownloads() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (engine::HttpClient::instance().pendingCount() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    static engine::Node* root() { return engine::Director::instance().runningScene(); }

    template <typename T> static std::vector<T*> findAll(engine::Node* from) {
        std::vector<T*> found;
        if (!from) {
            return found;
        }
        if (T* match = dynamic_cast<T*>(from)) {
            found.push_back(match);
        }
        for (engine::Node* child : from->children()) {
            for (T* match : findAll<T>(child)) {
                found.push_back(match);
            }
        }
        return found;
    }

    static bool shown(const engine::Node* node) {
        for (; node; node = node->parent()) {
            if (!node->isVisible()) {
                return false;
            }
        }
        return true;
    }

    // The last node of that name in tree order that is shown (the topmost overlay's first).
    template <typename T = engine::Node>
    static T* find(const std::string& name, engine::Node* from = root()) {
        T* best = nullptr;
        for (engine::Node* node : findAll<engine::Node>(from)) {
            if (node->name() == name && shown(node) && dynamic_cast<T*>(node)) {
                best = dynamic_cast<T*>(node);
            }
        }
        return best;
    }

    static engine::Vec2 centre(const engine::Node* node) {
        const engine::Size size = node->contentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }

    // A touch down and up on the centre of the shown widget of that name, then one frame.
    static void tap(const std::string& name) {
        engine::Node* node = find(name);
        ASSERT_NE(node, nullptr) << "no shown widget " << name;
        tapAt(centre(node));
    }
    static void tapAt(engine::Vec2 point) {
        engine::Director& director = engine::Director::instance();
        director.queueTouch(engine::TouchKind::Began, 1, point);
        step();
        director.queueTouch(engine::TouchKind::Ended, 1, point);
        step();
    }
    static void releaseKey(engine::KeyCode code) {
        engine::Director::instance().queueKey(code, true);
        engine::Director::instance().queueKey(code, false);
        step();
    }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }

    std::vector<std::string> hostCodes() const {
        std::vector<std::string> codes;
        for (const std::string& request : host_) {
            codes.push_back(request.substr(request.find(' ') + 1, 1));
        }
        return codes;
    }

    bool logged(const std::string& line) const {
        return std::find(logs_.begin(), logs_.end(), line) != logs_.end();
    }

    std::string dir_;
};
