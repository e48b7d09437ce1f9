/*
 * Hooks the flush of buffered analytics lines into the scheduler, with the pump as the scheduled
 * target.
 */
#include "game/services/MobClickPump.h"

#include "engine/core/Scheduler.h"
#include "game/services/MobClickCpp.h"

MobClickPump* MobClickPump::install(engine::Scheduler& scheduler) {
    auto* pump = new MobClickPump();
    scheduler.schedule([pump](float dt) { pump->update(dt); }, pump, "MobClickPump", 0.0f, false);
    pump->release(); // the scheduler holds it from here
    return pump;
}

// flush returns at once when nothing is buffered.
void MobClickPump::update(float) {
    MobClickCpp::flush();
}
