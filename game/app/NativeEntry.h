#pragma once

// Called once by the host when the native library starts: logs one line and creates the
// GameApplication. The host's environment and activity handles are not used.
extern "C" void berry_native_init(void* env, void* activity);
