// A picture being made: premultiplied RGBA in floats, rows from the top, and the steps that turn a raw
// shot into a portrait: cutting a square around what is drawn, scaling it down with a box filter, a
// dark rim that lifts the character off any backing, a soft ground shadow, and writing it as a PNG.
#pragma once

#include <string>
#include <vector>

namespace portraits {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

class Picture {
public:
    Picture() = default;
    Picture(int width, int height) : width_(width), height_(height), px_(static_cast<size_t>(width) * height) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return px_.empty(); }
    Rgba& at(int x, int y) { return px_[static_cast<size_t>(y) * width_ + x]; }
    const Rgba& at(int x, int y) const { return px_[static_cast<size_t>(y) * width_ + x]; }

    // The share of pixels that are at least half covered.
    float Coverage() const;

    // Writes straight (not premultiplied) 8-bit RGBA; empty on success.
    std::string WritePng(const std::string& path) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<Rgba> px_;
};

struct Bounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The smallest rectangle holding every pixel covered by more than `threshold`.
Bounds CoveredBounds(const Picture& picture, float threshold = 0.02f);

// A size × size portrait: the covered part of `shot`, scaled to fill `fill` of the side (kept whole and
// centred across, standing on a line near the bottom), with the rim and the ground shadow added.
Picture Frame(const Picture& shot, int size, float fill);

// A review sheet: each portrait in a row over three backings (a light checker board, a saturated blue,
// a dark panel), so that how it reads on a cell of any colour shows at a glance.
Picture ContactSheet(const std::vector<Picture>& portraits, int columns);

}  // namespace portraits
