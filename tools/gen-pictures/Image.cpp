// Compositing, resampling, shadows and PNG export of the float raster.
#include "Image.h"

#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pictures {

// Builds, combines and exports float pictures whose pixels hold colour already multiplied by
// alpha. Straight colours enter through Blend, which multiplies them by their alpha and the
// coverage; Draw then composites finished rasters without multiplying again. Shadow and Halo read
// just the alpha of their source, reshape it and paint a new, larger image through Blend. Resized
// and Trimmed also return new images and leave the source alone. WritePng comes last: it undoes
// the multiplication and turns the values into bytes.
Color Hex(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Interpolates straight values, alpha included. t is not clamped here, so callers keep it in [0,
// 1].
Color Mix(const Color& from, const Color& to, float t) {
    const auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    return {lerp(from.r, to.r), lerp(from.g, to.g), lerp(from.b, to.b), lerp(from.a, to.a)};
}

// The width is widened to size_t first so that the product is not computed in int. Pixels start as
// zeros, which is fully transparent.
Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

// White at coverage 0.5 over a transparent pixel stores 0.5 in all four channels; a second such
// call gives 0.5 + 0.5 * 0.5 = 0.75. Positions off the image are ignored, so painters need no
// clipping.
void Image::Blend(int x, int y, const Color& color, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    Pixel& p = At(x, y);
    const float keep = 1.0f - a;
    p.r = color.r * a + p.r * keep;
    p.g = color.g * a + p.g * keep;
    p.b = color.b * a + p.b * keep;
    p.a = a + p.a * keep;
}

void Image::Draw(const Image& src, int left, int top) {
    for (int y = 0; y < src.height_; ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= height_) continue;
        for (int x = 0; x < src.width_; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= width_) continue;
            const Pixel& s = src.At(x, y);
            if (s.a <= 0.0f) continue;
            Pixel& d = At(tx, ty);
            const float keep = 1.0f - s.a;
            // The source colour already carries its alpha; multiplying by s.a again would darken
            // soft edges.
            d.r = s.r + d.r * keep;
            d.g = s.g + d.g * keep;
            d.b = s.b + d.b * keep;
            d.a = s.a + d.a * keep;
        }
    }
}

Image Image::Resized(int width, int height) const {
    Image out(width, height);
    if (Empty() || width <= 0 || height <= 0) return out;
    const int channels = 4;
    // The resizer reads a Pixel as four adjacent floats with alpha at index 3, so the field order
    // of Pixel matters. Strides are in bytes, and samples beyond the border count as transparent.
    stbir_resize_float_generic(&pixels_[0].r, width_, height_,
                               width_ * channels * static_cast<int>(sizeof(float)), &out.pixels_[0].r, width,
                               height, width * channels * static_cast<int>(sizeof(float)), channels, 3,
                               STBIR_FLAG_ALPHA_PREMULTIPLIED, STBIR_EDGE_ZERO, STBIR_FILTER_CATMULLROM,
                               STBIR_COLORSPACE_LINEAR, nullptr);
    // An interpolating cubic overshoots at hard edges; clamp back into the premultiplied range.
    for (Pixel& p : out.pixels_) {
        // Alpha is clamped first because it is the upper bound for the colours.
        p.a = std::clamp(p.a, 0.0f, 1.0f);
        p.r = std::clamp(p.r, 0.0f, p.a);
        p.g = std::clamp(p.g, 0.0f, p.a);
        p.b = std::clamp(p.b, 0.0f, p.a);
    }
    return out;
}

Image Image::Trimmed(float threshold) const {
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (At(x, y).a <= threshold) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // maxX still holds its start value when no pixel passed the threshold.
    if (maxX < 0) return {};
    Image out(maxX - minX + 1, maxY - minY + 1);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) out.At(x, y) = At(minX + x, minY + y);
    return out;
}

namespace {

// One horizontal or vertical running-box pass over a plane of floats.
void BoxPass(std::vector<float>& plane, int width, int height, int half, bool horizontal) {
    // The plane is overwritten in place, so the sums read from this copy of the line.
    std::vector<float> line;
    const int length = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    line.resize(length);
    for (int l = 0; l < lines; ++l) {
        const auto index = [&](int i) {
            return horizontal ? static_cast<size_t>(l) * width + i : static_cast<size_t>(i) * width + l;
        };
        for (int i = 0; i < length; ++i) line[i] = plane[index(i)];
        float sum = 0.0f;
        // The first window is centred on element 0. Places outside the line add nothing, yet the
        // divisor stays 2 * half + 1, so values fade towards the borders.
        for (int i = -half; i <= half; ++i) sum += (i >= 0 && i < length) ? line[i] : 0.0f;
        const float scale = 1.0f / static_cast<float>(2 * half + 1);
        for (int i = 0; i < length; ++i) {
            plane[index(i)] = sum * scale;
            // Slides the window to i + 1. With half = 1 and i = 3, line[2] leaves and line[5]
            // enters.
            const int leaving = i - half, entering = i + half + 1;
            if (leaving >= 0) sum -= line[leaving];
            if (entering < length) sum += line[entering];
        }
    }
}

}  // namespace

Image Image::Shadow(float radius, const Color& color) const {
    const int half = std::max(0, static_cast<int>(std::lround(radius / 3.0f)));
    // Three passes spread alpha by half pixels each, plus one spare. Radius 9 gives half = 3 and
    // pad = 10, so the source's corner lands at (10, 10) of the result.
    const int pad = 3 * half + 1;
    const int w = width_ + 2 * pad, h = height_ + 2 * pad;
    std::vector<float> alpha(static_cast<size_t>(w) * h, 0.0f);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) alpha[static_cast<size_t>(y + pad) * w + x + pad] = At(x, y).a;
    for (int pass = 0; half > 0 && pass < 3; ++pass) {
        BoxPass(alpha, w, h, half, true);
        BoxPass(alpha, w, h, half, false);
    }
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.Blend(x, y, color, alpha[static_cast<size_t>(y) * w + x]);
    return out;
}

Image Image::Halo(float radius, const Color& color) const {
    // The source is shifted by this margin in the result: radius 6.5 gives 8 extra pixels on each
    // side.
    const int reach = static_cast<int>(std::ceil(radius)) + 1;
    const int w = width_ + 2 * reach, h = height_ + 2 * reach;
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float grown = 0.0f;
            for (int dy = -reach; dy <= reach && grown < 1.0f; ++dy) {
                const int sy = y - reach + dy;
                if (sy < 0 || sy >= height_) continue;
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int sx = x - reach + dx;
                    if (sx < 0 || sx >= width_) continue;
                    // Weight of a source pixel at this offset: for radius 6.5 it is 1 up to
                    // distance 6 and falls to 0 at distance 7.
                    const float disk =
                        std::clamp(radius + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)),
                                   0.0f, 1.0f);
                    // Taking the maximum rather than a sum keeps overlapping neighbours from
                    // thickening the soft edge.
                    grown = std::max(grown, At(sx, sy).a * disk);
                }
            }
            out.Blend(x, y, color, grown);
        }
    }
    return out;
}

bool Image::WritePng(const std::string& path, std::string& error) const {
    if (Empty()) {
        error = "empty image";
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<size_t>(width_) * height_ * 4);
    const auto quantize = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Pixel& p = pixels_[i];
        // The rounded alpha decides the case: 0.001 becomes 0 and is never divided by. With alpha
        // 0.5, a stored red of 0.25 becomes 0.5 and is written as 128.
        const std::uint8_t a = quantize(p.a);
        // Fully transparent pixels are written as black so the PNG compresses well.
        const float unpremul = a == 0 ? 0.0f : 1.0f / p.a;
        bytes[i * 4 + 0] = quantize(p.r * unpremul);
        bytes[i * 4 + 1] = quantize(p.g * unpremul);
        bytes[i * 4 + 2] = quantize(p.b * unpremul);
        bytes[i * 4 + 3] = a;
    }
    // This is a global of the PNG writer, so it also applies to later writes in the process.
    stbi_write_png_compression_level = 9;
    if (stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) == 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace pictures
