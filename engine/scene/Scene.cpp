#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

#include <new>

namespace engine {

Scene* Scene::create() {
    auto* scene = new (std::nothrow) Scene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::instance().winSize());
    return true;
}

} // namespace engine
