#pragma once

#include "game/app/Control.h"

#include <map>
#include <set>
#include <vector>

// Who holds each of the level's controls between two steps of the level. Several sources
// (keys, controller buttons, the on-screen button) can hold one control: it goes down with
// the first and up with the last. A control that goes down and up again before a step still
// counts as held for that step, so a press shorter than a frame is not lost: its release
// waits for stepped().
class HeldControls {
public:
    // The source of a control's on-screen button; keys and controller buttons are their
    // engine key codes, which are never 0.
    static constexpr int kButton = 0;

    // True when the control goes down now.
    bool press(Control control, int source);
    // True when the control goes up now; false when another source still holds it, when this
    // source did not hold it, or when the release waits for the step.
    bool release(Control control, int source);
    // The step is done: the controls whose release waited, which go up now.
    std::vector<Control> stepped();

private:
    std::map<Control, std::set<int>> holders_;
    std::set<Control> down_;             // held as the level sees it
    std::set<Control> pressedSinceStep_; // went down after the last step
    std::set<Control> releaseAfterStep_; // let go of, but not yet stepped with
};
