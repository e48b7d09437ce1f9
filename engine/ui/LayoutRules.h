#pragma once

#include "engine/base/Geometry.h"

namespace engine::ui {

// How a widget is placed again when its parent changes size. Everything is measured in
// the parent's content box; all parts are optional and off by default.
//
// Size first: a percentage of the parent's size, or, when both edges of an axis are
// pinned and the axis stretches, the parent's size less both margins. Then position: a
// percentage of the parent's size, then the pinned edges, which win over a percentage.
// With both edges pinned and no stretch, the left (bottom) margin places the widget.
struct LayoutRules {
    bool pinLeft = false;
    bool pinRight = false;
    bool pinTop = false;
    bool pinBottom = false;
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    bool percentX = false;
    bool percentY = false;
    Vec2 percentPosition; // 0..1 of the parent's width and height, where the anchor goes

    bool percentWidth = false;
    bool percentHeight = false;
    Size percentSize; // 0..1 of the parent's width and height

    bool stretchWidth = false;  // only with pinLeft and pinRight
    bool stretchHeight = false; // only with pinTop and pinBottom

    bool empty() const {
        return !(pinLeft || pinRight || pinTop || pinBottom || percentX || percentY ||
                 percentWidth || percentHeight);
    }
};

} // namespace engine::ui
