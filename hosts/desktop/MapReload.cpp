/*
 * Refuses when no level runs, then asks the game to reload; the one report text becomes either the
 * caller's error or the log line.
 */
#include "hosts/desktop/MapReload.h"

#include "engine/base/Log.h"
#include "game/app/HostApi.h"

namespace desktop {

bool MapReload::reload(std::string& error) {
    if (!HostApi::isLevelRunning()) {
        error = "F5 reloads the map of a running level, and no level is running";
        return false;
    }
    std::string report;
    if (!HostApi::reloadMap(report)) {
        error = report;
        return false;
    }
    engine::log("F5: %s", report.c_str());
    return true;
}

} // namespace desktop
