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
// The face of a card whose picture is pale: deep enough that a white or cream picture stands out.
const Color kDeepFaceTop = Hex(0x3A5A94);
const Color kDeepFaceBottom = Hex(0x2A4275);
// A picture whose pixels lie on average closer than this (CIELAB distance) to the white face gets the
// deep face instead. The game's tests hold every shipped card to at least 30 between picture and face.
constexpr float kPaleLimit = 45.0f;

struct Lab {
    float l, a, b;
};

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

Lab ToLab(float r, float g, float b) {
    const float lr = Linear(r), lg = Linear(g), lb = Linear(b);
    const float x = (0.4124f * lr + 0.3576f * lg + 0.1805f * lb) / 0.95047f;
    const float y = 0.2126f * lr + 0.7152f * lg + 0.0722f * lb;
    const float z = (0.0193f * lr + 0.1192f * lg + 0.9505f * lb) / 1.08883f;
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

// How far, on average, the glyph's solid pixels are from a face colour.
float MeanDistance(const Image& glyph, const Color& face) {
    const Lab backing = ToLab(face.r, face.g, face.b);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < glyph.Height(); ++y)
        for (int x = 0; x < glyph.Width(); ++x) {
            const Pixel& p = glyph.At(x, y);
            if (p.a < 0.5f) continue;
            const Lab c = ToLab(p.r / p.a, p.g / p.a, p.b / p.a);
            sum += std::sqrt((c.l - backing.l) * (c.l - backing.l) + (c.a - backing.a) * (c.a - backing.a) +
                             (c.b - backing.b) * (c.b - backing.b));
            ++count;
        }
    return count ? static_cast<float>(sum / count) : 0.0f;
}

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
    const Image fitted = FitGlyph(glyph, 172);
    const bool pale = MeanDistance(fitted, kFaceBottom) < kPaleLimit;
    Fill(card, RoundedBox({c, c}, {outer, outer}, radius), kRim);
    Fill(card, RoundedBox({c, c}, {outer - rim, outer - rim}, radius - rim),
         VerticalGradient(c - outer, pale ? kDeepFaceTop : kFaceTop, c + outer, pale ? kDeepFaceBottom : kFaceBottom));
    // A faint highlight along the top edge gives the card a little depth.
    Fill(card,
         Subtract(RoundedBox({c, c}, {outer - rim, outer - rim}, radius - rim),
                  RoundedBox({c, c + 4.0f}, {outer - rim, outer - rim}, radius - rim)),
         Hex(0xFFFFFF, 0.9f));
    // A thin dark contour keeps every picture's outline distinct from its face.
    DrawCentred(card, fitted.Halo(2.0f, Hex(0x1E2436, pale ? 0.8f : 0.55f)), 0, -1);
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
