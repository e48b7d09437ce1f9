#pragma once

#include "game/services/HostBridge.h"

#include <string>
#include <vector>

namespace testsupport {

// A host that writes each request down as the phone's activity would receive it:
// "<prefix>goAppStore 1 <text>", "<prefix>androidPlatfrom 5", and each notice:
// "<prefix>progressNotSaved <reason>", "<prefix>gameEnded".
class RecordingHost : public HostBridge {
public:
    RecordingHost(std::vector<std::string>& into, std::string prefix = "")
        : into_(&into), prefix_(std::move(prefix)) {}

    void goAppStore(int code, const std::string& text) override {
        into_->push_back(prefix_ + "goAppStore " + std::to_string(code) + " " + text);
    }
    void goSpecificPlatfrom(int code) override {
        into_->push_back(prefix_ + "androidPlatfrom " + std::to_string(code));
    }
    void progressNotSaved(const std::string& reason) override {
        into_->push_back(prefix_ + "progressNotSaved " + reason);
    }
    void gameEnded() override { into_->push_back(prefix_ + "gameEnded"); }

private:
    std::vector<std::string>* into_;
    std::string prefix_;
};

} // namespace testsupport
