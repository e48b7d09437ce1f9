#include "LevelFixture.h"

#include "engine/ui/LayoutReader.h"
#include "game/app/AnimationUtil.h"

#include <sstream>

namespace {

// Tile ids of the fixture's tileset (its own, so the fixtures do not follow the levels'
// tileset): 0 ground, 2 brick, 3 gold block, 4 coin, 5 water, 6 hero start, 7 snail.
int landGid(char cell) {
    switch (cell) {
    case '#':
        return 1;
    case 'B':
        return 3;
    case 'G':
        return 4;
    case 'c':
        return 5;
    case 'H':
        return 7;
    case 's':
        return 8;
    default:
        return 0;
    }
}

std::string layer(int id, const char* name, const std::vector<std::string>& rows,
                  int (*gid)(char)) {
    std::ostringstream out;
    out << " <layer id=\"" << id << "\" name=\"" << name << "\" width=\"" << rows[0].size()
        << "\" height=\"" << rows.size() << "\">\n  <data encoding=\"csv\">\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            out << gid(rows[r][c]) << (r + 1 == rows.size() && c + 1 == rows[r].size() ? "" : ",");
        }
        out << "\n";
    }
    out << "  </data>\n </layer>\n";
    return out.str();
}

} // namespace

void LevelFixture::SetUp() {
    ASSERT_TRUE(game_.open("level"));
    game_.recordLog(logs_);
    game_.recordAnalytics(analytics_);
    game_.recordHost(host_);
    audio_ = game_.audio();
    DataUtil::bIsShowDialog = false;
    DataUtil::bIsShowBanner = false;
    DataUtil::bIsGameMenu = false;
    // What the first menu of a run does for every level: the sheets and the animations.
    ASSERT_NE(engine::ui::LayoutReader::createNodeWithFile("res/GameScene.csb"), nullptr);
    AnimationUtil::getAnimationInstance()->addAllAnimationCache();
}

void LevelFixture::TearDown() {
    game_.close();
    GameScene::setMapFile("");
    DataUtil::bIsShowDialog = false;
}

std::string LevelFixture::writeMap(const std::vector<std::string>& rows, const std::string& name) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
        << rows[0].size() << "\" height=\"" << rows.size()
        << "\" tilewidth=\"128\" tileheight=\"128\" infinite=\"0\">\n"
        << " <tileset firstgid=\"1\" name=\"fixture\" tilewidth=\"128\" tileheight=\"128\" "
           "tilecount=\"104\" columns=\"8\">\n"
        << "  <image source=\"" BERRY_SOURCE_DIR "/assets/res/map/tiles.png\" width=\"1024\" "
           "height=\"1664\"/>\n";
    const std::pair<int, int> types[] = {{2, 1}, {3, 2}, {4, 5}, {5, 4}, {6, -1}, {7, 10}};
    for (const auto& [id, type] : types) {
        out << "  <tile id=\"" << id << "\"><properties><property name=\"type\" type=\"int\" "
            << "value=\"" << type << "\"/></properties></tile>\n";
    }
    out << " </tileset>\n";
    out << layer(1, "decoration", rows, [](char) { return 0; });
    out << layer(2, "water", rows, [](char c) { return c == '~' ? 6 : 0; });
    out << layer(3, "land", rows, landGid);
    out << "</map>\n";
    const std::string path = game_.dir() + name;
    std::ofstream(path) << out.str();
    return path;
}

void LevelFixture::startLevel(const std::vector<std::string>& rows, int levelId) {
    GameScene::setMapFile(writeMap(rows));
    DataUtil::iCurrentLevelId = levelId;
    engine::Director::instance().runWithScene(GameScene::createScene());
    ASSERT_NE(level(), nullptr);
    frame_ = 0;
}

void LevelFixture::script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(desktop::InputScript::parse(text, "script", script_, error)) << error;
}

void LevelFixture::step(int frames) {
    for (int i = 0; i < frames; ++i) {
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
