#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Renderer.h"

#include <vector>

namespace engine {

// What one frame draws, kept so that the next frame can be told apart from it and the frame
// drawn later. Recording, it stands in for the frame's renderer: the frame's drawing calls
// are kept, loads and sizes go to that renderer. The textures drawn are held, so a texture
// made meanwhile cannot take the address of one in the list.
class DrawList : public Renderer {
public:
    // Empties the list; `target` is the renderer the frame is for.
    void begin(Renderer& target);
    // Makes the same calls on `renderer`, in the same order, as the frame recorded made.
    void replay(Renderer& renderer) const;
    // Whether replaying both gives the same picture: the same calls with the same values,
    // but for calls drawn wholly under a later opaque call that both lists make (a level's
    // water moving behind a panel).
    bool showsTheSameAs(const DrawList& other) const;

    Texture* loadTexture(const std::string& fullPath) override;
    Texture* renderText(const std::string& fontPath, float fontSize,
                        const std::string& utf8Text) override;
    void setViewMapping(float scale, float offsetX, float offsetY) override;
    Size outputSize() const override;
    void beginFrame(Color4B clear) override;
    void draw(const DrawQuad& quad) override;
    void fillRect(const Rect& designRect, Color4B color) override;
    void endFrame() override {}

private:
    struct Mapping {
        float scale = 1;
        float offsetX = 0;
        float offsetY = 0;
        bool set = false;
    };
    // A quad, or a fill of quad.destination when `fill`.
    struct Call {
        DrawQuad quad;
        Color4B fillColor;
        bool fill = false;
    };
    static bool same(const Call& a, const Call& b);
    // Whether a call after `index` that both lists make hides what both made there.
    bool hiddenLater(std::size_t index, const DrawList& other) const;
    // Whether `call` paints every pixel of `area` (design units) with no transparency.
    bool paintsOver(const Call& call, const Rect& area) const;

    Renderer* target_ = nullptr;
    Mapping mapping_;
    Color4B clear_;
    bool begun_ = false;
    std::vector<Call> calls_;
    std::vector<RefPtr<Texture>> held_;
};

} // namespace engine
