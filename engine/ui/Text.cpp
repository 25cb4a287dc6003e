/*
 * Turns a string into glyph quads in a UiMesh. Populate lays the text out once and runs the same
 * glyphs through a shadow, an outline and a fill pass, added in that order so the fill ends up on
 * top. PreferredSize uses the same layout, so measured and drawn text agree.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine {

Font* Text::activeFont() const { return font ? font.get() : Font::Default().get(); }

Vec2 Text::PreferredSize(float maxWidth) const {
    Font* f = activeFont();
    if (!f) return {};
    return LayOutText(*f, text, fontSize, lineSpacing, TextAnchor::UpperLeft, {0, 0, maxWidth, 0}, wrap).size;
}

void Text::Populate(UiMesh& mesh, const UiRect& rect) const {
    Font* f = activeFont();
    if (!f || text.empty() || fontSize <= 0) return;
    const TextLayout layout = LayOutText(*f, text, fontSize, lineSpacing, alignment, rect, wrap);
    const Color c = drawColor();
    // Canvas units to distance-field units at this size.
    const float field = Font::kFieldPerEm / fontSize;

    const auto pass = [&](Vec2 offset, Color colour, float dilate, float blur) {
        UiSurface s;
        s.shade = UiShade::Text;
        s.texture.kind = UiTextureKey::Kind::FontPage;
        s.texture.font = f;
        s.color = s.colorTop = colour;
        // The cap stops very wide outlines from growing further at small font sizes.
        s.param = std::min(dilate * field, 0.45f);
        s.softness = std::min(blur * field, 0.45f);
        for (const PlacedGlyph& g : layout.glyphs) {
            const Font::GlyphImage& image = f->Image(g.cp);
            // Blank glyphs need no quad; the layout has already advanced the pen past them.
            if (image.empty) continue;
            s.texture.page = image.page;
            s.uv = image.uv;
            s.rect = {g.pen.x + offset.x + image.box.x * fontSize, g.pen.y + offset.y + image.box.y * fontSize,
                      image.box.width * fontSize, image.box.height * fontSize};
            mesh.AddRect(s, s.rect);
        }
    };
    // Scales by the label's own alpha, so a 0.6 outline on a half-transparent label draws at 0.3.
    const auto withAlpha = [&](Color colour) { return Color{colour.r, colour.g, colour.b, colour.a * c.a}; };
    // The shadow is widened by the outline width to match the outlined shape.
    if ((shadowSoftness > 0 || shadowOffset != Vec2{}) && shadowColor.a > 0)
        pass(shadowOffset, withAlpha(shadowColor), outlineWidth, shadowSoftness);
    if (outlineWidth > 0 && outlineColor.a > 0) pass({}, withAlpha(outlineColor), outlineWidth, 0);
    pass({}, c, 0, 0);
}

}  // namespace engine
