#pragma once

#include <string>

class HostBridge;

// What a host (the desktop's driver, the web page, the phone, a tool) asks of the game
// besides GameApplication's launch, background and foreground hooks: where the game's
// requests and notices go, a level by number, and the running level's map read again.
// What the running screen shows is ScreenSnapshot::take(). Main thread only.
class HostApi {
public:
    HostApi() = delete;

    // The host's bridge (not owned; it must outlive its use), or nullptr for none. The
    // game's requests go there (PlatfromUtil), and its notices: each failed write of the
    // store, the game's end.
    static void setHost(HostBridge* host);

    // Replaces the running screen with a new level screen of `level` at the Director's next
    // step, not suspended, with the sheets and animations a level needs even when no menu
    // has run. A non-empty mapFile is played instead of "map/level%d.tmx" by this and every
    // later level screen, until playLevelMaps. False when the level screen cannot be built:
    // the main menu's level select comes instead, after a log line.
    [[nodiscard]] static bool startLevel(int level, const std::string& mapFile = "");
    // The sheets a level's map, hero and enemies are drawn from, and the animations made of
    // their frames: on a normal run the menu's layout and first work load them. startLevel
    // does this when no menu has run; a tool that draws a map without a level screen calls
    // it first. False, after a log line, when a sheet cannot be read.
    [[nodiscard]] static bool loadLevelSheets();
    // Level screens play their own "map/level%d.tmx" again.
    static void playLevelMaps();
    // The running scene shows a level screen.
    static bool isLevelRunning();
    // The running level's map, and its tilesets' images, read again from disk and a new
    // level screen of it swapped in at the next step, as the level-end panel's restart
    // does. On success `report` says what was done ("level 1 restarted on \"...\""); a map
    // that cannot be used changes nothing and `report` gives the reason.
    [[nodiscard]] static bool reloadMap(std::string& report);
};
