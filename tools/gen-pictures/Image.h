// A premultiplied-alpha RGBA float raster: the working surface of every generated picture.
// Pixel (x, y) covers [x, x + 1) x [y, y + 1). Compositing is "over" on premultiplied values, so
// translucent edges blend without dark fringes; export converts to straight-alpha 8-bit PNG.
#pragma once

#include <string>
#include <vector>

namespace pictures {

// A straight (not premultiplied) colour, components in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an alpha in [0, 1].
Color Hex(unsigned rgb, float alpha = 1.0f);
Color Mix(const Color& from, const Color& to, float t);

// A premultiplied pixel.
struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;
};

class Image {
public:
    Image() = default;
    Image(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return pixels_.empty(); }

    Pixel& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Pixel& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Composites `color` over pixel (x, y) with the given coverage in [0, 1].
    void Blend(int x, int y, const Color& color, float coverage);
    // Composites `src` over this image with its top-left corner at (left, top); parts outside are dropped.
    void Draw(const Image& src, int left, int top);

    // Resampled copy (Catmull-Rom on premultiplied values, clamped so no channel exceeds alpha).
    Image Resized(int width, int height) const;
    // Copy of the smallest rectangle that holds every pixel with alpha above `threshold`; empty if none.
    Image Trimmed(float threshold = 1.0f / 255.0f) const;
    // The alpha channel blurred by ~`radius` pixels (three box passes; none below 1.5) and painted in
    // `color`, grown on every side so the soft edge is not cut off.
    Image Shadow(float radius, const Color& color) const;
    // The alpha channel grown by `radius` pixels (a disk) and painted in `color`: an outline halo.
    Image Halo(float radius, const Color& color) const;

    // Writes a straight-alpha RGBA PNG; returns false (and says why in `error`) when the file cannot be
    // written.
    bool WritePng(const std::string& path, std::string& error) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace pictures
