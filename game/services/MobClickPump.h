#pragma once

#include "engine/base/Ref.h"

namespace engine {
class Scheduler;
}

// The analytics client's per-frame hook: writes the calls recorded during the frame.
class MobClickPump : public engine::Ref {
public:
    // Schedules a new pump every frame (interval 0, not paused); the scheduler owns it.
    static MobClickPump* install(engine::Scheduler& scheduler);

    void update(float dt);

private:
    MobClickPump() = default;
};
