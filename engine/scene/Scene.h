#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the Director shows; as large as the design area.
class Scene : public Node {
public:
    static Scene* create() { return engine::create<Scene>(); }
    bool init() override;

protected:
    Scene() = default;
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
};

} // namespace engine
