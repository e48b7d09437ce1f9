#pragma once

#include "hosts/desktop/FrameHook.h"

#include <vector>

namespace desktop {

// The hooks of one run, called in the order they were added: a runner tells this one what
// happens and every hook hears it.
class FrameHooks : public FrameHook {
public:
    void add(FrameHook* hook) { hooks_.push_back(hook); }

    void beforeLaunch() override;
    void afterLaunch() override;
    void beforeFrame(std::uint64_t frame) override;
    void afterFrame(std::uint64_t frame) override;
    void appMoved(bool toBackground) override;
    void frameResized(int width, int height) override;

private:
    std::vector<FrameHook*> hooks_;
};

} // namespace desktop
