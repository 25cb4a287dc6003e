// The two framed looks of emoji pictures: the square match card shown on platforms and the
// billboard, and the round theme badge of the progress bar. Both put the glyph on an opaque
// white face inside a dark rim, so they read on any platform or screen colour.
#pragma once

#include "Image.h"

namespace pictures {

constexpr int kCardSize = 256;
constexpr int kBadgeSize = 256;

// A rounded white card of kCardSize with a thin dark outline, the glyph centred and fitted.
Image MatchCard(const Image& glyph);
// A round badge of kBadgeSize: dark outline, a ring in the theme's colour, the glyph on white.
Image HeadBadge(const Image& glyph, const Color& ring);

// The glyph scaled (keeping its aspect) so that its larger side is `box` pixels.
Image FitGlyph(const Image& glyph, int box);
// Composites `picture` centred on `target`, moved by (dx, dy).
void DrawCentred(Image& target, const Image& picture, int dx, int dy);
// The same over a drop shadow `drop` pixels
// below it, blurred by `blur` pixels (a crisp silhouette when below 1.5).
void DrawWithShadow(Image& target, const Image& picture, int dx, int dy, float shadowAlpha, float blur = 6.0f,
                    int drop = 5);

}  // namespace pictures
