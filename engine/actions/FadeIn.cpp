/*
 * Builds a fade to opacity 255 through the shared factory template.
 */
#include "engine/actions/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return engine::create<FadeIn>(duration);
}

} // namespace engine
