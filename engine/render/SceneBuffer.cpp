#include "engine/render/SceneBuffer.h"

#include <algorithm>
#include <bit>

#include "engine/render/Gl.h"

namespace engine {
using namespace gl;

SceneBuffer::~SceneBuffer() {
    Release();
}

void SceneBuffer::Release() {
    if (ContextCurrent()) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &color_);
        glDeleteRenderbuffers(1, &depth_);
    }
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

std::string SceneBuffer::Fit(int width, int height, bool mipmapped) {
    if (framebuffer_ && width == width_ && height == height_ && mipmapped == mipmapped_) return {};
    // The old image goes first, so that a resize never holds two of them.
    Release();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // All its levels at once: the driver would otherwise make a second image when the mipmaps are first
    // made, and keep the first one for the framebuffer drawing into it.
    const int levels = mipmapped ? static_cast<int>(std::bit_width(static_cast<unsigned>(std::max(width, height)))) : 1;
    glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, width, height);
    SetClampedSampling(GL_TEXTURE_2D, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    // 24 bits: the camera's 0.3 to 400 m range leaves 16 bits too coarse for the far scenery.
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Release();
        return "the " + std::to_string(width) + "x" + std::to_string(height) +
               " scene framebuffer is incomplete (" + std::to_string(status) + ")";
    }
    width_ = width;
    height_ = height;
    mipmapped_ = mipmapped;
    return {};
}

void SceneBuffer::GenerateMipmaps() {
    if (!mipmapped_ || !color_) return;
    glBindTexture(GL_TEXTURE_2D, color_);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
