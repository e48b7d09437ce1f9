/*
 * Turns rows of characters into a map file, runs the level screen on it and drives the engine
 * frame by frame with scripted input. startLevel() writes the map, hands its path and the level
 * number over through static state, and only then creates the scene, which reads them. step() and
 * script() share a frame counter that restarts with the level. The lookups search the running
 * scene afresh on each call, so they give null once the level or its panel is gone.
 */
#include "LevelFixture.h"

#include "engine/ui/LayoutReader.h"
#include "game/app/AnimationUtil.h"

#include "tests/game/fixtures/TextMap.h"

#include <fstream>

namespace {

// The fixture's map characters in the shared text-map alphabet: the land rows, and the
// water rows holding only the water.
std::vector<std::string> landRows(std::vector<std::string> rows) {
    for (std::string& row : rows) {
        for (char& cell : row) {
            // Water becomes open space because it belongs to the other layer: "c~s#" turns into
            // "o.S#" here and into ".~.." in waterRows(). The rows are taken by value, so the
            // caller's map stays as it was.
            cell = cell == 'c' ? 'o' : cell == 's' ? 'S' : cell == '~' ? '.' : cell;
        }
    }
    return rows;
}

std::vector<std::string> waterRows(std::vector<std::string> rows) {
    for (std::string& row : rows) {
        for (char& cell : row) {
            cell = cell == '~' ? '~' : '.';
        }
    }
    return rows;
}

} // namespace

void LevelFixture::SetUp() {
    // A fatal failure inside openGame() leaves only that function; the macro makes SetUp() stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(openGame("level"));
    DataUtil::bIsShowDialog = false;
    DataUtil::bIsShowBanner = false;
    DataUtil::bIsGameMenu = false;
    // What the first menu of a run does for every level: the sheets and the animations.
    ASSERT_NE(engine::ui::LayoutReader::createNodeWithFile("res/GameScene.csb"), nullptr);
    AnimationUtil::getAnimationInstance()->addAllAnimationCache();
}

void LevelFixture::TearDown() {
    game_.close();
    // The map file and the dialog flag are static and would otherwise carry over into the next
    // test.
    GameScene::setMapFile("");
    DataUtil::bIsShowDialog = false;
}

std::string LevelFixture::writeMap(const std::vector<std::string>& rows, const std::string& name) {
    const std::string path = game_.dir() + name;
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // the path is returned.
    std::ofstream(path) << mapfixture::mapXml(landRows(rows), waterRows(rows),
                                              BERRY_SOURCE_DIR "/assets/res/map/tiles.png");
    return path;
}

void LevelFixture::startLevel(const std::vector<std::string>& rows, int levelId) {
    GameScene::setMapFile(writeMap(rows));
    DataUtil::iCurrentLevelId = levelId;
    engine::Director::instance().runWithScene(GameScene::createScene());
    // Null when the running scene's first child is not a level screen.
    ASSERT_NE(level(), nullptr);
    frame_ = 0;
}

void LevelFixture::script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(desktop::InputScript::parse(text, "script", script_, error)) << error;
}

void LevelFixture::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The script goes before the main loop, so its input counts in the same frame. The counter
        // rises afterwards, which makes the first step after startLevel() frame 0.
        script_.beforeFrame(static_cast<std::uint64_t>(frame_));
        engine::Director::instance().mainLoop(1.0f / 60);
        ++frame_;
    }
}

GameScene* LevelFixture::level() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene || scene->children().empty()) {
        return nullptr;
    }
    return dynamic_cast<GameScene*>(scene->children().front());
}

OverScene* LevelFixture::panel() {
    GameScene* screen = level();
    if (!screen) {
        return nullptr;
    }
    OverScene* found = nullptr;
    for (engine::Node* child : screen->children()) {
        if (auto* over = dynamic_cast<OverScene*>(child)) {
            // The search goes on after a hit, so with several panels the last child wins.
            found = over;
        }
    }
    return found;
}

std::vector<std::string> LevelFixture::sounds() const {
    std::vector<std::string> out;
    for (const engine::AudioCall& call : audio_->calls()) {
        if (call.kind == engine::AudioCall::Kind::PlayEffect) {
            out.push_back(call.file);
        }
    }
    return out;
}

int LevelFixture::played(const std::string& file) const {
    const std::vector<std::string> all = sounds();
    return static_cast<int>(std::count(all.begin(), all.end(), file));
}
