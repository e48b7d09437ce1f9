// level-check MAP.tmx...: fails (exit 1) when a level map cannot be played by the game's rules.
#include "tools/levels/check/LevelGrid.h"
#include "tools/levels/check/LevelRules.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: level-check MAP.tmx...\n");
        return 2;
    }
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        std::string error;
        const auto grid = levelcheck::LevelGrid::load(argv[i], error);
        if (!grid) {
            std::printf("%s: FAIL: %s\n", argv[i], error.c_str());
            ++failed;
            continue;
        }
        const levelcheck::Findings found = levelcheck::LevelRules::check(*grid);
        for (const std::string& fault : found.faults) {
            std::printf("%s: FAIL: %s\n", argv[i], fault.c_str());
        }
        for (const std::string& warning : found.warnings) {
            std::printf("%s: warning: %s\n", argv[i], warning.c_str());
        }
        std::printf("%s: %s: %d x %d cells, %d coins (%d on finishing runs), %d places\n", argv[i],
                    found.faults.empty() ? "ok" : "FAIL", grid->width(), grid->height(),
                    found.coins, found.coinsOnFinishingRuns, found.places);
        failed += found.faults.empty() ? 0 : 1;
    }
    return failed ? 1 : 0;
}
