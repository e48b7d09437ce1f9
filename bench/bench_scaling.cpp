// How the level's logic and its start and end grow with the level. Level 10 is laid end to
// end 1, 10 and 100 times (length and objects both grow by that factor; only the first copy
// keeps the hero's start) and each map is played in turn, round after round, so the figures of
// the three sizes are measured under the same load:
//  - us_frame_xN: one logic frame (no drawing) with the hero standing at its start;
//  - us_end_frame_xN: one logic frame at the end of a run through the level. The hero is
//    carried from its start to the level's end kRunStride map pixels a frame (a few times
//    its top running speed, so that the long map is crossed in seconds), held above the
//    tiles, where no enemy, pit or pickup can reach it. Every logic frame of the run is
//    stepped, so the window passes over every enemy as in play: each one it meets wakes and
//    starts walking, and those behind the hero walk on. At the end the hero stays above the
//    level's last screen (short of its finish) and frames are measured there;
//  - us_drawn_frame_xN: one frame drawn through the software renderer as well, alternating
//    with the logic frames;
//  - ms_enter_leave_xN: building the level screen, swapping it in, and swapping it out
//    again for an empty scene;
//  - us_key_event_xN: a key pressed and released (one the game does not use, so the cost is
//    finding the listeners, not what they do);
//  - frame_ratio_xN, end_frame_ratio_xN, drawn_frame_ratio_xN, key_event_ratio_xN and
//  enter_leave_ratio_xN: the
//    same over the size-1 figure.
// Each is the best of its rounds. One round of every map, not counted, goes first: it does the
// run's first work, and it puts every counted round after the same one. That matters for the
// builds: a level screen built right after the same small one and its teardown finds the
// blocks malloc hands back, and the game's code, still in the CPU's caches, and builds about
// a third faster than after the x100 level, whose teardown leaves the caches full of its own
// (it runs no more instructions, and touches no new pages). Without that round the first
// round's x1 build came after nothing but the first work, the later ones after the x100.
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/app/DataUtil.h"
#include "game/app/HostApi.h"
#include "game/level/GameScene.h"
#include "game/level/HeroPhysics.h"
#include "game/level/HeroView.h"
#include "tests/support/HeadlessGame.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::array<int, 3> kScales{1, 10, 100};
constexpr int kRounds = 3;
constexpr int kFrames = 600;
const std::string kMapFolder = BERRY_SOURCE_DIR "/assets/res/map";

std::vector<unsigned char> unbase64(const std::string& text) {
    static const std::string digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<unsigned char> out;
    unsigned bits = 0;
    int held = 0;
    for (char c : text) {
        const std::size_t at = digits.find(c);
        if (at == std::string::npos) {
            continue;
        }
        bits = bits << 6 | static_cast<unsigned>(at);
        if ((held += 6) >= 8) {
            held -= 8;
            out.push_back(static_cast<unsigned char>(bits >> held));
        }
    }
    return out;
}

// The gids of a layer's zlib-compressed base64 data.
std::vector<std::uint32_t> layerGids(const pugi::xml_node& layer, std::size_t cells) {
    const std::vector<unsigned char> packed = unbase64(layer.child_value("data"));
    std::vector<std::uint32_t> gids(cells);
    uLongf size = static_cast<uLongf>(cells * 4);
    uncompress(reinterpret_cast<Bytef*>(gids.data()), &size, packed.data(),
               static_cast<uLong>(packed.size()));
    return gids;
}

// The gid of the hero's start marker (tile type -1) in the map's one tileset.
std::uint32_t heroStartGid(std::uint32_t firstGid) {
    pugi::xml_document tileset;
    tileset.load_file((kMapFolder + "/tiles.tsx").c_str());
    for (pugi::xml_node tile : tileset.child("tileset").children("tile")) {
        for (pugi::xml_node property : tile.child("properties").children("property")) {
            if (std::string(property.attribute("name").value()) == "type" &&
                property.attribute("value").as_int() == -1) {
                return firstGid + tile.attribute("id").as_uint();
            }
        }
    }
    return 0;
}

// Level 10 laid end to end `times` times, written as CSV into `folder`; its path.
std::string longLevel(const std::string& folder, int times) {
    pugi::xml_document doc;
    doc.load_file((kMapFolder + "/level10.tmx").c_str());
    pugi::xml_node map = doc.child("map");
    const int width = map.attribute("width").as_int();
    const int height = map.attribute("height").as_int();
    const std::uint32_t start = heroStartGid(map.child("tileset").attribute("firstgid").as_uint());
    map.attribute("width") = width * times;
    map.child("tileset").attribute("source") = (kMapFolder + "/tiles.tsx").c_str();
    for (pugi::xml_node layer : map.children("layer")) {
        const std::vector<std::uint32_t> gids =
            layerGids(layer, static_cast<std::size_t>(width) * height);
        std::ostringstream csv;
        csv << '\n';
        for (int row = 0; row < height; ++row) {
            for (int copy = 0; copy < times; ++copy) {
                for (int col = 0; col < width; ++col) {
                    std::uint32_t gid = gids[static_cast<std::size_t>(row) * width + col];
                    if (copy > 0 && gid == start) {
                        gid = 0;
                    }
                    const bool last = row == height - 1 && copy == times - 1 && col == width - 1;
                    csv << gid << (last ? "\n" : ",");
                }
            }
        }
        layer.attribute("width") = width * times;
        pugi::xml_node data = layer.child("data");
        data.remove_attribute("compression");
        data.attribute("encoding") = "csv";
        data.text() = csv.str().c_str();
    }
    const std::string path = folder + "level10x" + std::to_string(times) + ".tmx";
    doc.save_file(path.c_str());
    return path;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Measured {
    double frame = 1e30;
    double endFrame = 1e30;
    double drawnFrame = 1e30;
    double enterLeave = 1e30;
    double keyEvent = 1e30;
};

constexpr int kKeyEvents = 200;
constexpr float kRunStride = 32;

// Holds the hero above the map's tiles at x, still, out of harm's way.
void holdAbove(GameScene& level, HeroView& hero, float x) {
    hero.setPosition(engine::Vec2(x, level.m_mapPixelSize.height + 10));
    level.m_fHeroSpeedY = 0;
    hero.m_bIsSafeTime = true;
}

// The run to the level's end (see the top), then the mean logic frame there.
double runToTheEnd(GameScene& level, HeroView& hero) {
    engine::Director& director = engine::Director::instance();
    const float end = level.m_fMapWidth - HeroPhysics::kFinishMargin - level.m_winSize.width / 2;
    for (float x = hero.position().x; x < end; x += kRunStride) {
        holdAbove(level, hero, x);
        director.mainLoop(1.0f / 60);
    }
    for (int frame = 0; frame < 60; ++frame) {
        holdAbove(level, hero, end);
        director.mainLoop(1.0f / 60);
    }
    double stepping = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        holdAbove(level, hero, end);
        const auto begin = std::chrono::steady_clock::now();
        director.mainLoop(1.0f / 60);
        stepping += secondsSince(begin);
    }
    return stepping / kFrames;
}

// One round on one map: the level entered, warmed up, stepped, and left.
bool playRound(const std::string& map, Measured& best) {
    engine::Director& director = engine::Director::instance();
    auto begin = std::chrono::steady_clock::now();
    (void)HostApi::startLevel(10, map); // a map that cannot be played shows below
    director.mainLoop(0);
    double enterLeave = secondsSince(begin);
    // The first level did the run's first work (sheets, animations); the later ones skip it,
    // as after the menu's, so the counted rounds time building the level alone.
    DataUtil::bIsStart = true;

    HeroView* hero = HeroView::getHeroInstance();
    auto* level = dynamic_cast<GameScene*>(director.runningScene()->children().front());
    if (!hero || !level) {
        return false; // the map could not be played
    }
    for (int i = 0; i < 60; ++i) {
        director.mainLoop(1.0f / 60);
    }
    const engine::Vec2 start = hero->position();
    double stepping = 0;
    double drawing = 0;
    for (int frame = 0; frame < 2 * kFrames; ++frame) {
        // The hero back on its landing spot now and then, out of harm's way.
        if (frame % 300 == 0) {
            hero->setPosition(start);
            hero->m_bIsSafeTime = true;
        }
        const bool drawn = frame % 2 == 1;
        if (drawn) {
            director.setNextFrameRendered();
        }
        begin = std::chrono::steady_clock::now();
        director.mainLoop(1.0f / 60);
        (drawn ? drawing : stepping) += secondsSince(begin);
    }
    const bool inPlay = !DataUtil::bIsShowDialog;

    engine::EventDispatcher& events = *director.eventDispatcher();
    begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kKeyEvents; ++i) {
        events.dispatchKey(engine::KeyCode::F12, true);
        events.dispatchKey(engine::KeyCode::F12, false);
    }
    best.keyEvent = std::min(best.keyEvent, secondsSince(begin) / kKeyEvents);

    best.endFrame = std::min(best.endFrame, runToTheEnd(*level, *hero));
    const bool ranToTheEnd = !DataUtil::bIsShowDialog;

    begin = std::chrono::steady_clock::now();
    director.replaceScene(engine::Scene::create());
    director.mainLoop(0);
    enterLeave += secondsSince(begin);

    best.frame = std::min(best.frame, stepping / kFrames);
    best.drawnFrame = std::min(best.drawnFrame, drawing / kFrames);
    best.enterLeave = std::min(best.enterLeave, enterLeave);
    return inPlay && ranToTheEnd;
}

void BM_LevelScaling(benchmark::State& state) {
    testsupport::HeadlessGame game;
    if (!game.open("bench-scaling")) {
        state.SkipWithError("cannot open the headless game");
        return;
    }
    std::vector<std::string> maps;
    for (int scale : kScales) {
        maps.push_back(longLevel(game.dir(), scale));
    }
    std::array<Measured, kScales.size()> warmUp;
    bool inPlay = true;
    for (std::size_t i = 0; i < kScales.size(); ++i) {
        inPlay = playRound(maps[i], warmUp[i]) && inPlay;
    }
    std::array<Measured, kScales.size()> best;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            for (std::size_t i = 0; i < kScales.size(); ++i) {
                inPlay = playRound(maps[i], best[i]) && inPlay;
            }
        }
    }
    HostApi::playLevelMaps();
    if (!inPlay) {
        state.SkipWithError("a level could not be played or ended during the run");
        return;
    }
    for (std::size_t i = 0; i < kScales.size(); ++i) {
        const std::string x = "_x" + std::to_string(kScales[i]);
        state.counters["us_frame" + x] = best[i].frame * 1e6;
        state.counters["ms_enter_leave" + x] = best[i].enterLeave * 1e3;
        state.counters["frame_ratio" + x] = best[i].frame / best[0].frame;
        state.counters["us_end_frame" + x] = best[i].endFrame * 1e6;
        state.counters["end_frame_ratio" + x] = best[i].endFrame / best[0].endFrame;
        state.counters["us_drawn_frame" + x] = best[i].drawnFrame * 1e6;
        state.counters["drawn_frame_ratio" + x] = best[i].drawnFrame / best[0].drawnFrame;
        state.counters["enter_leave_ratio" + x] = best[i].enterLeave / best[0].enterLeave;
        state.counters["us_key_event" + x] = best[i].keyEvent * 1e6;
        state.counters["key_event_ratio" + x] = best[i].keyEvent / best[0].keyEvent;
    }
}
BENCHMARK(BM_LevelScaling)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
