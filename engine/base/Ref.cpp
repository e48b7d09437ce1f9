/*
 * Adjusts the reference count and deletes the object when it reaches zero; the asserts catch
 * misuse only in builds that keep them.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(refs_ > 0 && "retain of a released object");
    ++refs_;
}

void Ref::release() {
    assert(refs_ > 0 && "release of a released object");
    if (--refs_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

} // namespace engine
