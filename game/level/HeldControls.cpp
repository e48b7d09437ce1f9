/*
 * Merges several input sources into one down or up change per control, delaying a release until
 * stepped() when the press has not yet been through a step.
 */
#include "game/level/HeldControls.h"

bool HeldControls::press(Control control, int source) {
    if (!holders_[control].insert(source).second) {
        return false;
    }
    // Reached when another source holds the control or its release is waiting; two quick taps
    // within one step therefore count as one press.
    if (down_.count(control)) {
        releaseAfterStep_.erase(control); // held again before its release was due
        return false;
    }
    down_.insert(control);
    pressedSinceStep_.insert(control);
    return true;
}

bool HeldControls::release(Control control, int source) {
    auto holders = holders_.find(control);
    if (holders == holders_.end() || holders->second.erase(source) == 0 ||
        !holders->second.empty()) {
        return false;
    }
    if (pressedSinceStep_.count(control)) {
        releaseAfterStep_.insert(control);
        return false;
    }
    down_.erase(control);
    return true;
}

std::vector<Control> HeldControls::stepped() {
    pressedSinceStep_.clear();
    std::vector<Control> released(releaseAfterStep_.begin(), releaseAfterStep_.end());
    for (Control control : released) {
        down_.erase(control);
    }
    releaseAfterStep_.clear();
    return released;
}
