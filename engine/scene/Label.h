#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {

// A line of TrueType text, white glyphs tinted by the node's colour and opacity. The
// text is rendered into a texture through the Director's renderer when it is first
// drawn or measured after a change, so several changes in a frame cost one rendering.
// A new label is anchored at its centre.
class Label : public Node {
public:
    // The font file goes through FileUtils; a missing font is logged and draws nothing.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize);

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setFontSize(float size);
    float fontSize() const { return fontSize_; }
    const std::string& fontFile() const { return fontFile_; }

    // The size of the rendered text (renders it first when it changed). The node's own
    // contentSize() can lag behind a change until the label is drawn or measured here.
    const Size& contentSize() const;

    // Brings the size up to date first, so that the box tested for drawing is the text's.
    void visit(Renderer& renderer, const Transform& parentTransform) override;
    void draw(Renderer& renderer, const Transform& transform) override;

protected:
    Label(std::string text, std::string fontFile, float fontSize);
    template <typename T, typename... Args> friend T* engine::create(Args&&...);

private:
    // Renders the text when it changed and a renderer is there to do it.
    void refresh();

    std::string text_;
    std::string fontFile_;
    float fontSize_;
    RefPtr<Texture> texture_;
    bool dirty_ = true;
};

} // namespace engine
