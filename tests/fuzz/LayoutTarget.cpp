// The screen layouts (".csb", our JSON format): the reader and the widget tree it builds.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/NullRenderer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "engine/ui/LayoutReader.h"

namespace fuzz {

int layout(const std::uint8_t* data, std::size_t size) {
    prepareEngine();
    if (engine::Node* root =
            engine::ui::LayoutReader::createNodeWithText(text(data, size), "fuzz.csb")) {
        NullRenderer renderer;
        root->visit(renderer, engine::Transform());
    }
    engine::AutoreleasePool::instance().drain();
    return 0;
}

} // namespace fuzz
