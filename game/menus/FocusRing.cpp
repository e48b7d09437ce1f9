#include "game/menus/FocusRing.h"

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Renderer.h"
#include "engine/ui/Widget.h"
#include "game/app/BaseScene.h"
#include "game/app/ControlMap.h"
#include "game/app/GameApplication.h"

#include <algorithm>
#include <cmath>

namespace {

// Two bands around the button, in the colours of the game's panels: a dark edge that shows
// on the light panels and a star-yellow ring inside it.
constexpr engine::Color4B kEdge{43, 26, 51, 230};
constexpr engine::Color4B kRing{255, 224, 74, 255};
constexpr float kEdgeOut = 10; // how far the edge stands off the button's box
constexpr float kEdgeWidth = 8;
constexpr float kRingOut = 8.5f;
constexpr float kRingWidth = 5;

bool shownInTree(const engine::Node* node) {
    for (; node; node = node->parent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

engine::Rect worldBox(const engine::Node* node) {
    const engine::Size size = node->contentSize();
    const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2());
    const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
            std::abs(high.y - low.y)};
}

// The corners' roundness: the bands curve round a point this far inside each of the box's
// corners, as the game's plates and buttons do.
constexpr float kCornerInset = 10;

// A frame `width` thick whose outer edge stands `out` off `box`, with round corners. The
// renderer fills rectangles only, so each corner is laid row by row, one design pixel high.
void frame(engine::Renderer& renderer, const engine::Rect& box, float out, float width,
           engine::Color4B color) {
    const float left = box.minX() + kCornerInset;
    const float right = box.maxX() - kCornerInset;
    const float bottom = box.minY() + kCornerInset;
    const float top = box.maxY() - kCornerInset;
    const float outer = kCornerInset + out;
    const float inner = std::max(outer - width, 0.0f);
    renderer.fillRect({left, top + inner, right - left, width}, color);
    renderer.fillRect({left, bottom - outer, right - left, width}, color);
    renderer.fillRect({left - outer, bottom, width, top - bottom}, color);
    renderer.fillRect({right + inner, bottom, width, top - bottom}, color);
    for (int step = 0; static_cast<float>(step) < outer; ++step) {
        const auto row = static_cast<float>(step);
        const float height = std::min(1.0f, outer - row);
        const float middle = row + height / 2; // the row's distance from the corners' centres
        const float far = std::sqrt(std::max(outer * outer - middle * middle, 0.0f));
        const float near = middle < inner ? std::sqrt(inner * inner - middle * middle) : 0;
        const float across = far - near;
        renderer.fillRect({left - far, top + row, across, height}, color);
        renderer.fillRect({right + near, top + row, across, height}, color);
        renderer.fillRect({left - far, bottom - row - height, across, height}, color);
        renderer.fillRect({right + near, bottom - row - height, across, height}, color);
    }
}

} // namespace

FocusRing* FocusRing::attach(BaseScene* screen, Preferred preferred) {
    FocusRing* ring = engine::create<FocusRing>();
    if (!ring || !screen) {
        return nullptr;
    }
    ring->screen_ = screen;
    ring->preferred_ = std::move(preferred);
    screen->addChild(ring);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [ring](engine::KeyCode code, engine::Event* event) {
        if (ring->keyPressed(code)) {
            event->stopPropagation();
        }
    };
    engine::Director::instance().eventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                           ring);
    return ring;
}

bool FocusRing::covered() const {
    const auto& children = screen_->children();
    return std::any_of(children.begin(), children.end(), [](const engine::Node* child) {
        return dynamic_cast<const BaseScene*>(child) != nullptr;
    });
}

std::vector<engine::ui::Widget*> FocusRing::buttons() const {
    std::vector<engine::ui::Widget*> found;
    screen_->forEachInDrawOrder([&](engine::Node* node) {
        auto* widget = dynamic_cast<engine::ui::Widget*>(node);
        if (!widget || !widget->isTouchEnabled() || !widget->isEnabled() ||
            !widget->hasTouchEventListener() || !shownInTree(widget)) {
            return;
        }
        for (const engine::Node* at = widget->parent(); at != screen_; at = at->parent()) {
            if (!at || dynamic_cast<const BaseScene*>(at)) {
                return; // a dialog's button, or no longer under the screen
            }
        }
        found.push_back(widget);
    });
    return found;
}

engine::ui::Widget* FocusRing::focused() {
    const std::vector<engine::ui::Widget*> all = buttons();
    const auto listed = [&all](const engine::ui::Widget* widget) {
        return widget && std::find(all.begin(), all.end(), widget) != all.end();
    };
    if (!listed(focused_.get())) {
        engine::ui::Widget* preferred = preferred_ ? preferred_() : nullptr;
        engine::ui::Widget* to = listed(preferred) ? preferred
                                 : all.empty()     ? nullptr
                                                   : all.front();
        if (to != focused_.get()) {
            focused_ = to;
            markChanged();
        }
    }
    return focused_.get();
}

bool FocusRing::keyPressed(engine::KeyCode code) {
    if (covered()) {
        return false; // the dialog's own ring has the keys
    }
    using Direction = FocusSearch::Direction;
    switch (ControlMap::inMenus(code)) {
    case Control::Left:
        move(Direction::Left);
        return true;
    case Control::Right:
        move(Direction::Right);
        return true;
    case Control::Up:
        move(Direction::Up);
        return true;
    case Control::Down:
        move(Direction::Down);
        return true;
    case Control::Press:
        if (engine::ui::Widget* button = focused()) {
            button->press();
        }
        return true;
    default:
        return false;
    }
}

void FocusRing::move(FocusSearch::Direction direction) {
    engine::ui::Widget* from = focused();
    if (!from) {
        return;
    }
    const std::vector<engine::ui::Widget*> all = buttons();
    std::vector<engine::Rect> boxes;
    for (const engine::ui::Widget* button : all) {
        boxes.push_back(worldBox(button));
    }
    const auto at = std::find(all.begin(), all.end(), from) - all.begin();
    engine::ui::Widget* to =
        all[static_cast<std::size_t>(FocusSearch::nearest(boxes, static_cast<int>(at), direction))];
    if (to != focused_.get()) {
        focused_ = to;
        markChanged();
    }
}

bool FocusRing::isShown() {
    // A phone (no options host) shows no ring: its one key is the back button.
    return GameApplication::optionsHost() &&
           engine::Director::instance().eventDispatcher()->keysInUse() && !covered() &&
           focused() != nullptr;
}

void FocusRing::draw(engine::Renderer& renderer, const engine::Transform& /*transform*/) {
    if (!isShown()) {
        return;
    }
    // Screens are not scaled or moved: the button's world box is in design pixels.
    const engine::Rect box = worldBox(focused());
    frame(renderer, box, kEdgeOut, kEdgeWidth, kEdge);
    frame(renderer, box, kRingOut, kRingWidth, kRing);
}
