#pragma once

#include "engine/actions/Action.h"
#include "engine/scene/Animation.h"

namespace engine {

class Sprite;

// Plays an Animation on a Sprite target: sets each frame in turn for the animation's
// delay, through all its loops. At the end the last frame stays, unless the
// animation asks for the sprite's original frame back.
class Animate : public FiniteTimeAction {
public:
    // nullptr (with a log line) without an animation.
    static Animate* create(Animation* animation);

    Animation* animation() const { return animation_.get(); }
    // True when every frame has the same size, so playing it never resizes the sprite.
    bool framesShareOneSize() const;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    explicit Animate(Animation* animation)
        : FiniteTimeAction(animation->duration()), animation_(animation) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    Sprite* sprite_ = nullptr; // the target as a sprite, while running
    long shown_ = -1;          // index into the looped frame run, -1 before the first
};

} // namespace engine
