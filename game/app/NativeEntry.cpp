#include "game/app/NativeEntry.h"

#include "engine/base/Log.h"
#include "game/app/GameApplication.h"

extern "C" void berry_native_init(void* /*env*/, void* /*activity*/) {
    engine::platformLog(engine::LogPriority::Debug, "main", "berry_native_init: starting");
    // The engine's application base registers the object; it lives until the process ends.
    new GameApplication();
}
