// A text label: UTF-8 text in a font (the default CJK font unless one is given), size in canvas units,
// colour, alignment in its rect, optional wrapping, and the looks of a casual game's labels: an outline
// and a soft drop shadow, both drawn from the same distance-field glyphs. Without a font (headless runs
// that load none) the text is kept and reported as usual but nothing is drawn or measured.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

class Text final : public Behaviour<Text, Graphic> {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1;
    bool wrap = false;
    std::shared_ptr<Font> font;

    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 0.6f};
    float shadowSoftness = 0;  // blur in canvas units; 0 with a non-zero offset gives a hard shadow
    Vec2 shadowOffset{0, 0};
    Color shadowColor{0, 0, 0, 0.35f};

    // The font drawn with: its own or the default one; null when neither is loaded.
    Font* activeFont() const;
    // Width and height the text needs (wrapped at maxWidth when wrapping).
    Vec2 PreferredSize(float maxWidth = 1e9f) const;

    void Populate(UiMesh& mesh, const UiRect& rect) const override;
};

}  // namespace engine
