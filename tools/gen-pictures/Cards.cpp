// Match cards and theme badges.
#include "Cards.h"

#include <algorithm>
#include <cmath>

#include "Shapes.h"

namespace pictures {

namespace {

const Color kRim = Hex(0x2B2F42);
const Color kFaceTop = Hex(0xFFFFFF);
const Color kFaceBottom = Hex(0xE6EBF3);

}  // namespace

Image FitGlyph(const Image& glyph, int box) {
    const float scale = static_cast<float>(box) / static_cast<float>(std::max(glyph.Width(), glyph.Height()));
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(glyph.Width()) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(glyph.Height()) * scale)));
    return glyph.Resized(w, h);
}

void DrawCentred(Image& target, const Image& picture, int dx, int dy) {
    target.Draw(picture, (target.Width() - picture.Width()) / 2 + dx,
                (target.Height() - picture.Height()) / 2 + dy);
}

void DrawWithShadow(Image& target, const Image& picture, int dx, int dy, float shadowAlpha, float blur,
                    int drop) {
    const int left = (target.Width() - picture.Width()) / 2 + dx;
    const int top = (target.Height() - picture.Height()) / 2 + dy;
    if (shadowAlpha > 0.0f) {
        const Image shadow = picture.Shadow(blur, Hex(0x1A2030, shadowAlpha));
        const int pad = (shadow.Width() - picture.Width()) / 2;
        target.Draw(shadow, left - pad, top - pad + drop);
    }
    target.Draw(picture, left, top);
}

Image MatchCard(const Image& glyph) {
    Image card(kCardSize, kCardSize);
    const float c = kCardSize / 2.0f;
    const float outer = c - 3.0f, rim = 6.0f, radius = 52.0f;
    Fill(card, RoundedBox({c, c}, {outer, outer}, radius), kRim);
    Fill(card, RoundedBox({c, c}, {outer - rim, outer - rim}, radius - rim),
         VerticalGradient(c - outer, kFaceTop, c + outer, kFaceBottom));
    // A faint highlight along the top edge gives the card a little depth.
    Fill(card,
         Subtract(RoundedBox({c, c}, {outer - rim, outer - rim}, radius - rim),
                  RoundedBox({c, c + 4.0f}, {outer - rim, outer - rim}, radius - rim)),
         Hex(0xFFFFFF, 0.9f));
    // A thin grey contour keeps pale pictures (a bone, a snowflake) distinct from the white face.
    const Image fitted = FitGlyph(glyph, 172);
    DrawCentred(card, fitted.Halo(1.5f, Hex(0x5A6378, 0.45f)), 0, -1);
    DrawCentred(card, fitted, 0, -1);
    return card;
}

Image HeadBadge(const Image& glyph, const Color& ring) {
    Image badge(kBadgeSize, kBadgeSize);
    const float c = kBadgeSize / 2.0f;
    const float outer = c - 3.0f;
    Fill(badge, Circle({c, c}, outer), kRim);
    const Color light = Mix(ring, Hex(0xFFFFFF), 0.35f);
    const Color dark = Mix(ring, Hex(0x000000), 0.2f);
    Fill(badge, Circle({c, c}, outer - 6.0f), VerticalGradient(c - outer, light, c + outer, dark));
    Fill(badge, Circle({c, c}, outer - 24.0f), kRim);
    Fill(badge, Circle({c, c}, outer - 28.0f), VerticalGradient(c - outer, kFaceTop, c + outer, kFaceBottom));
    // Gloss on the upper half of the ring.
    Fill(badge,
         Intersect(Outline(Circle({c, c}, outer - 15.0f), 5.0f), Circle({c, c - outer * 0.9f}, outer * 0.9f)),
         Hex(0xFFFFFF, 0.35f));
    DrawWithShadow(badge, FitGlyph(glyph, 150), 0, -1, 0.12f, 0.0f, 4);
    return badge;
}

}  // namespace pictures
