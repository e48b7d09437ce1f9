// level-check MAP.tmx...: fails (exit 1) when a level map cannot be played by the game's rules.
// level-check --play MAP.tmx SCRIPT FRAMES: the hero's position after each frame of an input
// script, as the checker's simulation has it ("frame x y"), to hold against the game's trace.
#include "tools/levels/check/HeroSim.h"
#include "tools/levels/check/LevelGrid.h"
#include "tools/levels/check/LevelRules.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using levelcheck::Control;

struct Command {
    bool down;
    Control control;
};

// The script's press and release commands of left, right and jump by frame; the rest (taps,
// keys, comments) means nothing to the hero's movement.
std::multimap<long, Command> readScript(const std::string& path) {
    std::multimap<long, Command> commands;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        long frame = 0;
        std::string verb;
        std::string what;
        if (!(words >> frame >> verb >> what) || (verb != "press" && verb != "release")) {
            continue;
        }
        const Control control = what == "left"    ? Control::Left
                                : what == "right" ? Control::Right
                                                  : Control::Jump;
        if (what == "left" || what == "right" || what == "jump") {
            commands.emplace(frame, Command{verb == "press", control});
        }
    }
    return commands;
}

int play(const std::string& map, const std::string& script, long frames) {
    std::string error;
    const auto grid = levelcheck::LevelGrid::load(map, error);
    if (!grid) {
        std::fprintf(stderr, "level-check: %s\n", error.c_str());
        return 2;
    }
    const std::multimap<long, Command> commands = readScript(script);
    levelcheck::HeroSim sim(*grid);
    levelcheck::HeroState hero = sim.start();
    for (long frame = 0; frame < frames; ++frame) {
        auto range = commands.equal_range(frame);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second.down) {
                levelcheck::HeroSim::press(hero, it->second.control);
            } else {
                levelcheck::HeroSim::release(hero, it->second.control);
            }
        }
        const levelcheck::StepResult step = sim.step(hero);
        std::printf("%ld %.9g %.9g\n", frame, hero.x, hero.y);
        if (step.outcome != levelcheck::Outcome::Playing) {
            break; // the game's step is not called again
        }
    }
    return 0;
}

int check(int count, char** files) {
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        std::string error;
        const auto grid = levelcheck::LevelGrid::load(files[i], error);
        if (!grid) {
            std::printf("%s: FAIL: %s\n", files[i], error.c_str());
            ++failed;
            continue;
        }
        const levelcheck::Findings found = levelcheck::LevelRules::check(*grid);
        for (const std::string& fault : found.faults) {
            std::printf("%s: FAIL: %s\n", files[i], fault.c_str());
        }
        for (const std::string& warning : found.warnings) {
            std::printf("%s: warning: %s\n", files[i], warning.c_str());
        }
        std::printf("%s: %s: %d x %d cells, %d coins (%d on finishing runs), %d places\n", files[i],
                    found.faults.empty() ? "ok" : "FAIL", grid->width(), grid->height(),
                    found.coins, found.coinsOnFinishingRuns, found.places);
        failed += found.faults.empty() ? 0 : 1;
    }
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--play") {
        return play(argv[2], argv[3], std::atol(argv[4]));
    }
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: level-check MAP.tmx...\n"
                             "       level-check --play MAP.tmx SCRIPT FRAMES\n");
        return 2;
    }
    return check(argc - 1, argv + 1);
}
