/*
 * Forwards each key, touch and pointer event to the Director singleton's queue; the sink keeps no
 * state and converts no coordinates itself.
 */
#include "engine/backend/InputSink.h"

#include "engine/core/Director.h"

namespace engine {

void DirectorInputSink::key(KeyCode code, bool pressed) {
    Director::instance().queueKey(code, pressed);
}

void DirectorInputSink::touch(TouchKind kind, int id, Vec2 windowPixel) {
    Director::instance().queueTouchFromWindow(kind, id, windowPixel);
}

void DirectorInputSink::pointerMoved() {
    Director::instance().queuePointerMoved();
}

} // namespace engine
