/*
 * Cuts a drawn figure out of a large shot and builds a square portrait from it, then measures,
 * saves or tiles the result. Frame gets the drawn area from CoveredBounds, resamples it through
 * Sample, derives the outline from that small result with Rim and stacks the layers with Over.
 * ContactSheet reuses Over to lay portraits on opaque backings. Colours stay premultiplied
 * throughout, so plain sums and averages blend correctly, and WritePng alone divides the alpha out
 * again.
 */
#include "Picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/Image.h"

namespace portraits {
namespace {

// Both colours must be premultiplied: top is added as it is, and under shows only through the
// share that top leaves open.
Rgba Over(const Rgba& top, const Rgba& under) {
    const float k = 1 - top.a;
    return {top.r + under.r * k, top.g + under.g * k, top.b + under.b * k, top.a + under.a * k};
}

// Bilinear fetch; outside the picture is empty.
Rgba Sample(const Picture& p, float x, float y) {
    // Pixel centres lie at half coordinates, so x = 0.5 reads column 0 alone, while x = 0 gives
    // half of column 0 and half of the empty column -1.
    const float fx = x - 0.5f, fy = y - 0.5f;
    // Floor, not a bare cast: a cast would turn -0.5 into 0 and make the weight tx negative.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    Rgba sum;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int sx = x0 + i, sy = y0 + j;
            // The weights left are not rescaled, so the picture fades out across its border.
            if (sx < 0 || sy < 0 || sx >= p.width() || sy >= p.height()) continue;
            const float w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
            const Rgba& c = p.at(sx, sy);
            sum.r += c.r * w, sum.g += c.g * w, sum.b += c.b * w, sum.a += c.a * w;
        }
    return sum;
}

// The dark rim: the character's cover grown by `radius` pixels with a soft edge.
Picture Rim(const Picture& character, float radius, Rgba color) {
    Picture rim(character.width(), character.height());
    const int r = static_cast<int>(std::ceil(radius + 1));
    for (int y = 0; y < rim.height(); ++y)
        for (int x = 0; x < rim.width(); ++x) {
            float cover = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= rim.width() || sy >= rim.height()) continue;
                    // Full within radius - 0.5, zero from radius + 0.5: with radius 2.2, a
                    // distance of 1 gives 1, 2 gives 0.7 and 3 gives 0.
                    const float reach = std::clamp(radius + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
                    // The strongest neighbour wins; a sum would push the cover past 1 wherever
                    // several overlap.
                    cover = std::max(cover, character.at(sx, sy).a * reach);
                }
            rim.at(x, y) = {color.r * cover, color.g * cover, color.b * cover, color.a * cover};
        }
    return rim;
}

}  // namespace

float Picture::Coverage() const {
    if (px_.empty()) return 0;
    const auto covered = std::count_if(px_.begin(), px_.end(), [](const Rgba& c) { return c.a >= 0.5f; });
    return static_cast<float>(covered) / static_cast<float>(px_.size());
}

std::string Picture::WritePng(const std::string& path) const {
    std::vector<uint8_t> bytes(px_.size() * 4);
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (size_t i = 0; i < px_.size(); ++i) {
        const Rgba& c = px_[i];
        const float a = std::clamp(c.a, 0.0f, 1.0f);
        // Fully clear pixels are stored as zero, which also keeps the file small.
        if (byte(a) == 0) continue;
        // Back to straight colour: 0.25 at alpha 0.5 is stored as 128. The skip above also keeps a
        // zero alpha out of this division.
        bytes[i * 4 + 0] = byte(c.r / a);
        bytes[i * 4 + 1] = byte(c.g / a);
        bytes[i * 4 + 2] = byte(c.b / a);
        bytes[i * 4 + 3] = byte(a);
    }
    return engine::WritePng(path, width_, height_, bytes);
}

Bounds CoveredBounds(const Picture& picture, float threshold) {
    // Starts inside out, so the first covered pixel sets all four sides and a picture without one
    // stays empty. A lone pixel at (3, 5) yields 3, 5, 4, 6.
    Bounds b{picture.width(), picture.height(), 0, 0};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.at(x, y).a > threshold) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
            }
    return b.empty() ? Bounds{} : b;
}

Picture Frame(const Picture& shot, int size, float fill) {
    Picture character(size, size);
    const Bounds b = CoveredBounds(shot);
    if (b.empty()) return character;
    const float bw = static_cast<float>(b.x1 - b.x0), bh = static_cast<float>(b.y1 - b.y0);
    // Output pixels per shot pixel, set by the longer side. With size 256, fill 0.9 and a 300 ×
    // 600 figure it is 0.384, which leaves 10.24 pixels above and 15.36 below.
    const float scale = fill * static_cast<float>(size) / std::max(bw, bh);
    // The figure is centred across; it stands a little above the middle of the margin below it, which
    // leaves room for its shadow.
    const float left = (static_cast<float>(size) - bw * scale) / 2;
    const float top = (static_cast<float>(size) - bh * scale) * 0.4f;
    constexpr int kSamples = 6;  // per side of an output pixel: a box filter over the large shot
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba sum;
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i) {
                    const float ox = static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / kSamples;
                    const float oy = static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / kSamples;
                    // Maps backwards from output to shot, so each output pixel gets a value at any
                    // scale.
                    const Rgba c = Sample(shot, static_cast<float>(b.x0) + (ox - left) / scale,
                                          static_cast<float>(b.y0) + (oy - top) / scale);
                    sum.r += c.r, sum.g += c.g, sum.b += c.b, sum.a += c.a;
                }
            constexpr float n = kSamples * kSamples;
            character.at(x, y) = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
        }

    // Rim and shadow sizes are given for a 256-pixel portrait and grow with the side.
    const float unit = static_cast<float>(size) / 256;
    const Picture rim = Rim(character, 2.2f * unit, {0.09f, 0.11f, 0.19f, 0.92f});
    // A soft oval of shade under the feet, as wide as most of the figure.
    const float feetY = top + bh * scale, centreX = static_cast<float>(size) / 2;
    // The lower limit keeps a visible shadow under a very narrow figure.
    const float rx = std::max(bw * scale * 0.42f, 30 * unit), ry = 9 * unit;
    Picture out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - centreX) / rx;
            const float dy = (static_cast<float>(y) + 0.5f - feetY) / ry;
            // Fades from 0.32 at the centre to about 0.035 where the oval's radius ends, so no
            // edge shows.
            const float shade = 0.32f * std::exp(-2.2f * (dx * dx + dy * dy));
            const Rgba shadow{0, 0, 0, shade};
            out.at(x, y) = Over(character.at(x, y), Over(rim.at(x, y), shadow));
        }
    return out;
}

Picture ContactSheet(const std::vector<Picture>& portraits, int columns) {
    if (portraits.empty()) return {};
    // The first portrait's width sets both sides of every cell: larger portraits are cropped,
    // smaller ones padded with clear pixels.
    const int cell = portraits.front().width();
    // Rounds up, so 7 portraits in 3 columns take 3 rows; columns must be at least 1.
    const int rows = (static_cast<int>(portraits.size()) + columns - 1) / columns;
    constexpr int kBackings = 3;
    Picture sheet(columns * kBackings * cell, rows * cell);
    for (size_t i = 0; i < portraits.size(); ++i) {
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        for (int backing = 0; backing < kBackings; ++backing)
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) {
                    Rgba under{0.13f, 0.15f, 0.22f, 1};
                    if (backing == 0) {
                        const float v = ((x / 16 + y / 16) % 2) ? 0.93f : 0.82f;
                        under = {v, v, v, 1};
                    } else if (backing == 1) {
                        under = {0.23f, 0.44f, 0.82f, 1};
                    }
                    // Bounds are checked before at(), which does no check itself. The conditional
                    // makes a temporary that this reference keeps alive.
                    const Rgba& top = x < portraits[i].width() && y < portraits[i].height() ? portraits[i].at(x, y) : Rgba{};
                    // With 3 columns, portrait 4 on backing 2 starts at x = 5 cells, y = 1 cell.
                    sheet.at((column * kBackings + backing) * cell + x, row * cell + y) = Over(top, under);
                }
    }
    return sheet;
}

}  // namespace portraits
