#pragma once

namespace android_host {

// Sends the engine's log and the platform log to logcat (tag "berryrun" for the former).
void installLogcat();

} // namespace android_host
