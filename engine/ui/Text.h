#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Label;
}

namespace engine::ui {

// A widget showing one line of TrueType text through an engine Label. Its size follows the
// text (measured through the Director's renderer; zero while there is none). Anchored at
// its centre.
class Text : public Widget {
public:
    // An empty font file means defaultFont().
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    static const char* defaultFont() { return "res/Avengeance Mightiest Avenger.ttf"; }

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontSize(float size);
    float fontSize() const;
    const std::string& fontFile() const;
    void setTextColor(const Color3B& color);
    const Color3B& textColor() const;

    // Keeps the box on the text's size before the text is drawn.
    void visit(Renderer& renderer, const Transform& parentTransform) override;

protected:
    Text() = default;
    template <typename T, typename... Args> friend T* engine::create(Args&&...);

private:
    bool initText(const std::string& text, const std::string& fontFile, float fontSize);
    void fitLabel();

    Label* label_ = nullptr; // child at z -1, owned by the tree
};

} // namespace engine::ui
