// Cameras with a target texture: they draw only their layers into a picture of their own, with a
// transparent background where the clear colour says so, while the screen cameras leave those layers
// out; the picture is withdrawn once its camera stops drawing.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "tests/engine/render/GlTestContext.h"

namespace engine {
namespace {
using namespace gl;

// These tests render real frames through GL and read single pixels back to see which camera drew
// what. A red box sits alone on this layer; the preview camera shows only this layer and draws
// into a named texture, while the screen camera shows every other layer. A frame of the world
// makes the renderer draw, after which the texture is looked up by name and read through a
// temporary framebuffer. The GL context is shared by the whole suite, while world, sprites and
// renderer are made anew for each test.
constexpr int kPreviewLayer = 5;

// The RGBA bytes of one pixel of a texture's first level.
std::array<int, 4> TexturePixel(unsigned texture, int x, int y) {
    // GL ES has no call to read a texture directly, so it is attached to a framebuffer of its own
    // and read from there.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    uint8_t p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    // Back to the default framebuffer before the temporary one is deleted, so that later calls do
    // not depend on it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return {p[0], p[1], p[2], p[3]};
}

// Reads the frame just drawn, counting y from the bottom. It has to run before Swap, since the
// back buffer's contents are undefined after a swap, which is why tests swap as their last step.
std::array<int, 4> ScreenPixel(int x, int y) {
    uint8_t p[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

class RenderTextureTest : public ::testing::Test {
protected:
    // Runs once before the first test. The context must outlive every renderer, as their GL
    // objects belong to it.
    static void SetUpTestSuite() {
        Log::SetEcho(false);
        context_ = std::make_unique<test::GlTestContext>();
        ASSERT_EQ(context_->Open(kWidth, kHeight), "");
    }
    static void TearDownTestSuite() { context_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(context_);
        // The settings are global, so they are reset before and after each test to keep one test's
        // look out of the next.
        RenderSettings::Reset();
        world_ = std::make_unique<World>();
        sprites_ = std::make_unique<SpriteLibrary>(SpriteLibrary::Mode::Textures);
        RendererCreate made = Renderer::Create(*world_, sprites_.get());
        ASSERT_TRUE(made) << made.error;
        renderer_ = std::move(made.renderer);

        // A red box at the origin on the preview layer, a green one to its right on the default layer.
        AddBox("Model", {0, 0, 0}, {0.9f, 0.1f, 0.1f}).gameObject().SetLayer(kPreviewLayer);
        AddBox("Scenery", {2.5f, 0, 0}, {0.1f, 0.8f, 0.1f});

        GameObject& screenObject = world_->CreateObject("Main Camera");
        screenObject.transform().SetPosition({0, 0, -8});
        screen_ = &screenObject.AddComponent<Camera>();
        screen_->followVirtualCameras = false;
        screen_->clearFlags = Camera::ClearFlags::SolidColor;
        screen_->backgroundColor = {1, 1, 1};
        // Every bit except the preview layer's; the preview camera below has exactly the opposite
        // mask, so no object is drawn by both.
        screen_->cullingMask = ~(1u << kPreviewLayer);

        GameObject& previewObject = world_->CreateObject("Preview Camera");
        previewObject.transform().SetPosition({0, 0, -4});
        preview_ = &previewObject.AddComponent<Camera>();
        preview_->followVirtualCameras = false;
        preview_->clearFlags = Camera::ClearFlags::SolidColor;
        // Alpha 0 makes the uncovered part of the picture transparent, while its colour still
        // differs from the screen's white.
        preview_->backgroundColor = {0.2f, 0.3f, 0.4f, 0};
        preview_->cullingMask = 1u << kPreviewLayer;
        preview_->targetTexture = "Preview";
        preview_->targetSize = {64, 96};
    }
    void TearDown() override {
        // The renderer was given the world and the sprite library, so it goes first, while both
        // still exist.
        renderer_.reset();
        world_.reset();
        sprites_.reset();
        RenderSettings::Reset();
    }

    MeshRenderer& AddBox(const char* name, Vec3 position, Color color) {
        GameObject& go = world_->CreateObject(name);
        go.transform().SetPosition(position);
        return go.AddComponent<MeshRenderer>(std::string(meshes::kBox), color);
    }

    static constexpr int kWidth = 200, kHeight = 120;
    static inline std::unique_ptr<test::GlTestContext> context_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SpriteLibrary> sprites_;
    std::unique_ptr<Renderer> renderer_;
    // Both cameras are owned by the world; these pointers are valid only until TearDown resets it.
    Camera* screen_ = nullptr;
    Camera* preview_ = nullptr;
};

TEST_F(RenderTextureTest, TheTargetCameraDrawsOnlyItsLayersIntoItsOwnTransparentPicture) {
    world_->Frame(1.0f / 60.0f);
    const auto picture = RenderTexture::Find("Preview");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 64);
    EXPECT_EQ(picture->height, 96);

    // The middle of the 64 by 96 picture, where the preview camera at z = -4 looks straight at the
    // red box.
    const auto model = TexturePixel(picture->texture, 32, 48);
    EXPECT_GT(model[0], model[1] + 60) << "the red box fills the middle of the picture";
    EXPECT_EQ(model[3], 255);
    const auto corner = TexturePixel(picture->texture, 1, 1);
    EXPECT_EQ(corner[3], 0) << "uncovered, the picture keeps the clear colour's alpha";

    // The screen shows the green box but not the red one, which is on a layer it leaves out.
    const auto middle = ScreenPixel(kWidth / 2, kHeight / 2);
    // The red box stands on the screen camera's line of sight too. Had it been drawn, green and
    // blue would be low here, so all three channels are checked for the white background.
    EXPECT_GT(middle[0], 200);
    EXPECT_GT(middle[1], 200);
    EXPECT_GT(middle[2], 200) << "background where the red box stands";
    EXPECT_EQ(renderer_->lastFrame().cameras, 2);
    context_->Swap();
}

TEST_F(RenderTextureTest, ThePictureIsDrawnAtItsScaledSizeAndRedrawnWhenTheScaleChanges) {
    // Scales both sides of the 64 by 96 target: 0.5 gives 32 by 48, and 1.5 later gives 96 by 144.
    preview_->targetScale = 0.5f;
    world_->Frame(1.0f / 60.0f);
    auto picture = RenderTexture::Find("Preview");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 32);
    EXPECT_EQ(picture->height, 48);
    const auto model = TexturePixel(picture->texture, 16, 24);
    EXPECT_GT(model[0], model[1] + 60) << "the red box still fills the middle of the smaller picture";

    preview_->targetScale = 1.5f;
    world_->Frame(1.0f / 60.0f);
    // Looked up again after the frame, because the earlier result describes the picture at its old
    // size.
    picture = RenderTexture::Find("Preview");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 96);
    EXPECT_EQ(picture->height, 144);
    context_->Swap();
}

TEST_F(RenderTextureTest, ThePictureIsWithdrawnOnceItsCameraStopsDrawing) {
    world_->Frame(1.0f / 60.0f);
    ASSERT_TRUE(RenderTexture::Find("Preview"));
    preview_->SetEnabled(false);
    // The picture goes away in the next drawn frame, not at the moment the camera is disabled.
    world_->Frame(1.0f / 60.0f);
    EXPECT_FALSE(RenderTexture::Find("Preview"));
    preview_->SetEnabled(true);
    world_->Frame(1.0f / 60.0f);
    EXPECT_TRUE(RenderTexture::Find("Preview"));
    // Destroyed early to see its pictures go. TearDown resets the pointer again, which does
    // nothing when it is already empty.
    renderer_.reset();
    EXPECT_FALSE(RenderTexture::Find("Preview")) << "a renderer takes its pictures with it";
    context_->Swap();
}

TEST_F(RenderTextureTest, TheMainCameraIsNeverATargetCamera) {
    preview_->depth = -10;
    EXPECT_EQ(Camera::main().Get(), screen_);
    // The aspect comes from the target's own 64 by 96 size and not from the 200 by 120 window.
    EXPECT_FLOAT_EQ(preview_->aspect(), 64.0f / 96.0f);
}

}  // namespace
}  // namespace engine
