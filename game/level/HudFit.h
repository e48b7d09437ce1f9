#pragma once

#include "engine/base/Geometry.h"

#include <vector>

namespace engine {
class Node;
}

// The level's HUD: the plates, texts and buttons its layout pins to the corners of the
// visible area. Where the corners stand too close for them (a window much wider than 16:9,
// where the pause button would lie over the jump button, or a portrait one), every piece is
// drawn smaller toward its own corner, margins included, by the largest factor up to 1 that
// keeps the pieces of different corners apart and all of them on screen. Where there is room
// the rules' places stand untouched.
class HudFit {
public:
    HudFit() = default;
    // Takes `panel`'s widgets pinned to one of its corners, as its rules have just placed them.
    explicit HudFit(engine::Node* panel);

    // Places them for the panel's present size, after its rules have followed a resize.
    void fit();
    // The factor the pieces are drawn at, of their layout's sizes and margins.
    float scale() const { return scale_; }

    // Room kept between pieces of different corners, shrunk with them.
    static constexpr float kApart = 8;

private:
    // How far a piece reaches from the edges of its corner, on one axis.
    struct Reach {
        bool high; // pinned to the right or top edge
        float nearEdge;
        float farEdge;
    };
    struct Piece {
        engine::Node* node;
        engine::Vec2 layoutScale;
        // Its position from its corner, at the layout's size.
        engine::Vec2 offset;
        Reach x;
        Reach y;
    };

    // The largest factor up to 1 at which the pieces fit `room` so.
    float scaleFor(const engine::Size& room) const;
    // The largest factor at which two pieces of different corners stay apart on one axis of
    // `length` (0 where they cannot part on it).
    static float partingScale(const Reach& a, const Reach& b, float length);

    engine::Node* panel_ = nullptr;
    std::vector<Piece> pieces_;
    float scale_ = 1;
};
