#pragma once

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "game/services/MobClickCpp.h"
#include "hosts/desktop/FrameHook.h"
#include "hosts/desktop/JsonLine.h"
#include "hosts/desktop/OutputFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

class HostActivity;

// Writes one JSON object per frame after its step: the running screen, its overlays, the
// level's hero, HUD and enemies when a level runs, the menu's panel, and every event of the
// frame in order (sounds, host requests, analytics calls, log lines, scene replacements).
// Events from before frame 0 (the launch) go with frame 0.
class TraceWriter : public FrameHook {
public:
    // Listens to the host from now on; the other sources are taken in beforeLaunch. Writes
    // the line of every `every`-th frame, with the events since the last line. `out` stays
    // the caller's.
    TraceWriter(HostActivity& host, OutputFile& out, std::uint64_t every = 1);
    ~TraceWriter() override;
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    void beforeLaunch() override;
    void afterFrame(std::uint64_t frame) override;

    // The line of a frame as it stands now, events included (and then cleared).
    std::string line(std::uint64_t frame);

private:
    void event(std::string json);
    void noteSceneChange();

    HostActivity& host_;
    OutputFile& out_;
    std::uint64_t every_;
    std::vector<std::string> events_; // each a whole JSON object
    // Held so that a new scene at the old one's address still counts as a replacement.
    engine::RefPtr<engine::Scene> lastScene_;
    bool listening_ = false;
    engine::LogSink previousLog_;
    MobClickCpp::Listener previousAnalytics_;
};

} // namespace desktop
