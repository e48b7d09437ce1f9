// replay-worker: plays many input scripts on one launched game, for the replay search.
// Each request on stdin is a line "LEVEL FRAMES FIRST SCRIPT_FILE": a new level screen for
// LEVEL, the script's commands before each frame, FRAMES frames; the reply is one line per
// frame from FIRST on, the members the headless trace writes for the running screen, then a
// line "end". A new level screen is what the game's restart builds, so every request starts
// from the same state; the replays found are still played by berry-run itself to be kept.
#include "engine/backend/SoftwareRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/TextureCache.h"
#include "engine/core/View.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "engine/platform/RoutingJniBackend.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LayoutReader.h"
#include "game/BuildSettings.h"
#include "game/app/AnimationUtil.h"
#include "game/app/DataUtil.h"
#include "game/app/NativeEntry.h"
#include "game/level/GameScene.h"
#include "hosts/desktop/HostActivity.h"
#include "hosts/desktop/InputScript.h"
#include "hosts/desktop/JsonLine.h"
#include "hosts/desktop/TraceSnapshot.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

void play(desktop::HostActivity& host, int level, long frames, long first,
          const std::string& scriptFile) {
    desktop::InputScript script;
    std::string error;
    if (!desktop::InputScript::load(scriptFile, script, error)) {
        std::printf("error %s\nend\n", error.c_str());
        return;
    }
    engine::Director& director = engine::Director::instance();
    DataUtil::bIsShowDialog = false;
    DataUtil::iCurrentLevelId = level;
    director.replaceScene(GameScene::createScene());
    director.mainLoop(0); // swaps the level in: frame 0 is its first step
    for (long frame = 0; frame < frames; ++frame) {
        script.beforeFrame(static_cast<std::uint64_t>(frame));
        engine::FrameLoop::step(false);
        host.step();
        if (frame >= first) {
            desktop::JsonLine line;
            line.beginObject().key("frame").value(static_cast<long long>(frame));
            desktop::addScreenMembers(line);
            line.endObject();
            std::fputs(line.text().c_str(), stdout);
            std::fputc('\n', stdout);
        }
    }
    std::fputs("end\n", stdout);
    std::fflush(stdout);
}

} // namespace

int main() {
    const std::string data =
        (std::filesystem::temp_directory_path() /
         ("berry-replay-worker-" + std::to_string(static_cast<long>(::getpid()))))
            .string();
    engine::FileUtils& files = engine::FileUtils::instance();
    files.setAssetRoots({BERRY_ASSET_DIR, BERRY_STAGED_ASSET_DIR});
    files.setWritablePath(data + "/");

    desktop::HostActivity host;
    auto routes = std::make_unique<engine::RoutingJniBackend>();
    host.attach(*routes, BuildSettings::kHostClass);
    engine::JniHelper::instance().setBackend(std::move(routes));
    berry_native_init(nullptr, nullptr);
    engine::Application::instance()->initGLContextAttrs();

    auto surface = engine::SoftwareRenderer::create(960, 540);
    if (!surface) {
        return 1;
    }
    engine::AudioEngine::instance().setBackend(std::make_unique<engine::RecordingAudioBackend>());
    engine::Director& director = engine::Director::instance();
    director.setView(engine::View::create("Berry Run", engine::Size(960, 540)));
    director.setRenderer(surface.get());
    director.setRenderEveryFrame(false);
    engine::Application::instance()->applicationDidFinishLaunching();
    engine::FrameLoop::step(false); // the first menu does the run's one-time work

    for (std::string request; std::getline(std::cin, request);) {
        std::istringstream in(request);
        int level = 0;
        long frames = 0;
        long first = 0;
        std::string scriptFile;
        if (!(in >> level >> frames >> first >> scriptFile) || level < 1 || frames < 0) {
            std::printf("error bad request\nend\n");
            std::fflush(stdout);
            continue;
        }
        play(host, level, frames, first, scriptFile);
    }
    director.reset();
    engine::AnimationCache::instance().removeAll();
    engine::SpriteFrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAllTextures();
    engine::AudioEngine::instance().setBackend(nullptr);
    engine::JniHelper::instance().setBackend(nullptr);
    std::filesystem::remove_all(data);
    return 0;
}
