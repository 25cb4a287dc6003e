// The offscreen image the 3D cameras draw into: a colour texture and a depth buffer of the screen's size,
// remade when that size changes. With the scene drawn here, the window needs neither depth nor
// multisampling (a 4x multisampled 720 x 1280 window costs about 30 MB on a software rasteriser); the
// renderer shows the image through its edge-smoothing pass. Needs a current GL context.
#pragma once

#include <string>

namespace engine {

class SceneBuffer {
public:
    SceneBuffer() = default;
    ~SceneBuffer();
    SceneBuffer(const SceneBuffer&) = delete;
    SceneBuffer& operator=(const SceneBuffer&) = delete;

    // Makes the buffer at this size, or keeps it when the size is unchanged. Returns an empty string,
    // or why the driver cannot draw into it (then framebuffer() is 0). A mipmapped image is sampled
    // through its mipmaps, which GenerateMipmaps makes from what was drawn.
    std::string Fit(int width, int height, bool mipmapped = false);
    void GenerateMipmaps();
    // The drawing target while the cameras draw; 0 when there is none.
    unsigned framebuffer() const { return framebuffer_; }
    // The finished image, sampled with linear filtering and clamped at the edges.
    unsigned colorTexture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();

    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool mipmapped_ = false;
};

}  // namespace engine
