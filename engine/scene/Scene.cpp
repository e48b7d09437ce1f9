/*
 * Makes a scene as large as the Director's window, once its base node has initialised.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::instance().winSize());
    return true;
}

} // namespace engine
