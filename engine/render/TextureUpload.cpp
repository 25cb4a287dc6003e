/*
 * Prepares pictures on the CPU and hands them to GL. PrepareForTexture works on the image in
 * place: it fills the colours of transparent pixels, halves the picture until it fits, then flips
 * its rows. UploadTexture takes the result and builds the mip chain with the same HalfSize that
 * did the shrinking. The upload functions leave their texture target unbound, and the caller owns
 * the returned name until DeleteTexture.
 */
#include "engine/render/TextureUpload.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/Gl.h"

namespace engine {
using namespace gl;

// Grows colour outward from the visible pixels one ring per pass, each new pixel taking the mean
// of its known neighbours among the eight around it.
void BleedEdgeColours(PixelImage& image) {
    const int w = image.width, h = image.height;
    std::vector<uint8_t>& px = image.pixels;
    std::vector<uint8_t> known(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < known.size(); ++i) known[i] = px[i * 4 + 3] > 0;
    // A few rings are enough for filtering and the first mip levels; the rest takes the mean colour.
    constexpr int kRings = 8;
    // Pixels coloured in this pass become known only after it ends. Marked at once, they would
    // feed their neighbours to the right and below, and colour would run across the picture in
    // scan order.
    std::vector<size_t> ring;
    for (int pass = 0; pass < kRings; ++pass) {
        ring.clear();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                if (known[i]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const size_t j = static_cast<size_t>(ny) * w + nx;
                        if (known[j] != 1) continue;
                        r += px[j * 4], g += px[j * 4 + 1], b += px[j * 4 + 2], ++n;
                    }
                if (n == 0) continue;
                px[i * 4] = static_cast<uint8_t>(r / n);
                px[i * 4 + 1] = static_cast<uint8_t>(g / n);
                px[i * 4 + 2] = static_cast<uint8_t>(b / n);
                ring.push_back(i);
            }
        if (ring.empty()) break;
        for (size_t i : ring) known[i] = 1;
    }
    // The mean covers the visible pixels and the rings filled from them.
    uint64_t sum[3] = {0, 0, 0}, count = 0;
    for (size_t i = 0; i < known.size(); ++i)
        if (known[i]) sum[0] += px[i * 4], sum[1] += px[i * 4 + 1], sum[2] += px[i * 4 + 2], ++count;
    // A wholly transparent picture has no colour to spread, and the division below would be by
    // zero.
    if (count == 0) return;
    for (size_t i = 0; i < known.size(); ++i)
        if (!known[i])
            for (int c = 0; c < 3; ++c) px[i * 4 + c] = static_cast<uint8_t>(sum[c] / count);
}

PixelImage HalfSize(const PixelImage& image) {
    PixelImage out;
    out.width = std::max(1, image.width / 2);
    out.height = std::max(1, image.height / 2);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int s = 0, n = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        // The clamp matters only for a side of 1, whose single row or column is
                        // read twice. A side of 5 gives 2, made from the first four.
                        const int sx = std::min(x * 2 + dx, image.width - 1);
                        const int sy = std::min(y * 2 + dy, image.height - 1);
                        s += image.pixels[(static_cast<size_t>(sy) * image.width + sx) * 4 + c], ++n;
                    }
                out.pixels[(static_cast<size_t>(y) * out.width + x) * 4 + c] = static_cast<uint8_t>(s / n);
            }
    return out;
}

// With a limit of 1024, 3000 x 500 becomes 1500 x 250, then 750 x 125. The limit must be at least
// 1, as HalfSize never goes below 1 x 1 and the loop would not end.
void ShrinkToFit(PixelImage& image, int maxSize) {
    while (image.width > maxSize || image.height > maxSize) image = HalfSize(image);
}

void PrepareForTexture(PixelImage& image, int maxSize) {
    // This comes before shrinking because the box filter averages colour without regard to alpha,
    // so the hidden colour of transparent pixels would mix into the edges.
    BleedEdgeColours(image);
    ShrinkToFit(image, maxSize);
    // GL's first row is v = 0: store the bottom row first so that uv (0, 0) is the lower-left corner.
    const size_t stride = static_cast<size_t>(image.width) * 4;
    // Half the rows are enough, as each swap places two; with an odd height the middle row stays.
    for (int y = 0; y < image.height / 2; ++y)
        std::swap_ranges(image.pixels.begin() + y * stride, image.pixels.begin() + (y + 1) * stride,
                         image.pixels.begin() + (image.height - 1 - y) * stride);
}

unsigned UploadTexture(const PixelImage& image) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    // The mip levels by the same box filter on the CPU: a software GL would compile a shader of its own
    // for glGenerateMipmap, which costs more at a start than all the levels of a picture.
    PixelImage level;
    const PixelImage* above = &image;
    // The chain runs down to 1 x 1, as GL needs every level for mipmapped sampling: 8 x 2 is
    // followed by 4 x 1, 2 x 1 and 1 x 1.
    for (int i = 1; above->width > 1 || above->height > 1; ++i) {
        // From the second round `above` points at `level` itself; this works because HalfSize
        // finishes a separate image before the assignment replaces the old one.
        level = HalfSize(*above);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.pixels.data());
        above = &level;
    }
    SetClampedSampling(GL_TEXTURE_2D, GL_LINEAR_MIPMAP_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return tex;
}

unsigned CreateCubeTexture(const CubeFaces& cube) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_CUBE_MAP, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL numbers the face targets in a row, so the faces must be ordered +X, -X, +Y, -Y, +Z, -Z.
    for (int i = 0; i < 6; ++i)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_RGBA8, cube.size, cube.size, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, cube.pixels[i].data());
    SetClampedSampling(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return tex;
}

void DeleteTexture(unsigned texture) {
    // With no current context this returns without a GL call.
    if (texture == 0 || !ContextCurrent()) return;
    const GLuint t = texture;
    glDeleteTextures(1, &t);
}

}  // namespace engine
