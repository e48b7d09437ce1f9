/*
 * Builds a fade to opacity 0 through the shared factory template.
 */
#include "engine/actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return engine::create<FadeOut>(duration);
}

} // namespace engine
