// replay-worker: plays many input scripts on one launched game, for the replay search.
// Each request on stdin is a line "LEVEL FRAMES FIRST SCRIPT_FILE": a new level screen for
// LEVEL, the script's commands before each frame, FRAMES frames; the reply is one line per
// frame from FIRST on, the members the headless trace writes for the running screen, then a
// line "end". A new level screen is what the game's restart builds, so every request starts
// from the same state; the replays found are still played by berry-run itself to be kept.
#include "engine/core/Director.h"
#include "game/app/HostApi.h"
#include "game/app/ScreenSnapshot.h"
#include "hosts/desktop/HeadlessSession.h"
#include "hosts/desktop/InputScript.h"
#include "hosts/desktop/JsonLine.h"
#include "hosts/desktop/TraceSnapshot.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {

void play(desktop::HeadlessSession& session, int level, long frames, long first,
          const std::string& scriptFile) {
    desktop::InputScript script;
    std::string error;
    if (!desktop::InputScript::load(scriptFile, script, error)) {
        std::printf("error %s\nend\n", error.c_str());
        return;
    }
    (void)HostApi::startLevel(level);         // a failed level shows in its lines as the menu
    engine::Director::instance().mainLoop(0); // swaps the level in: frame 0 is its first step
    for (long frame = 0; frame < frames; ++frame) {
        script.beforeFrame(static_cast<std::uint64_t>(frame));
        session.step();
        if (frame >= first) {
            desktop::JsonLine line;
            line.beginObject().key("frame").value(static_cast<long long>(frame));
            desktop::addScreenMembers(line, ScreenSnapshot::take());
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
    desktop::HeadlessSession session;
    std::string error;
    if (!session.openTemporary({BERRY_ASSET_DIR, BERRY_STAGED_ASSET_DIR}, "replay-worker", error)) {
        std::fprintf(stderr, "replay-worker: %s\n", error.c_str());
        return 1;
    }
    session.launch();
    session.step(); // the first menu does the run's one-time work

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
        play(session, level, frames, first, scriptFile);
    }
    return 0;
}
