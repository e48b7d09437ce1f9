#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() {
    return engine::create<Scene>();
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::instance().winSize());
    return true;
}

} // namespace engine
