/*
 * Builds a delay through the shared factory template, passing the duration on.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return engine::create<DelayTime>(duration);
}

} // namespace engine
