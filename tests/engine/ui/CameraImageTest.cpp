// A camera's picture in the UI: drawn under the texture's name, fitted at the texture's aspect, and its
// camera drawing only while the picture is shown.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/CameraImage.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

struct CameraImageTest : ::testing::Test, testing::UiFixture {
    CameraImageTest() {
        GameObject& cameraObject = world.CreateObject("Preview Camera");
        camera = &cameraObject.AddComponent<Camera>();
        camera->targetTexture = "Preview";
        camera->targetSize = {300, 600};
        camera->SetEnabled(false);
        panel = &Element("Panel", {0.5f, 0.5f}, {0, 0}, {400, 400}).gameObject();
        // As a scene sets it: the camera is named before the picture first shows.
        panel->SetActive(false);
        image = &Element("Picture", {0.5f, 0.5f}, {0, 0}, {400, 400}, &panel->transform())
                     .gameObject()
                     .AddComponent<CameraImage>();
        image->camera = camera;
        panel->SetActive(true);
        ui.UpdateLayout();
    }

    Camera* camera = nullptr;
    GameObject* panel = nullptr;
    CameraImage* image = nullptr;
};

TEST_F(CameraImageTest, TheCameraDrawsOnlyWhileThePictureIsShown) {
    EXPECT_TRUE(camera->enabled());
    panel->SetActive(false);
    EXPECT_FALSE(camera->enabled());
    panel->SetActive(true);
    EXPECT_TRUE(camera->enabled());
}

TEST_F(CameraImageTest, ThePictureIsTheTexturesAtItsAspectInsideTheRect) {
    UiMesh mesh;
    ui.BuildMesh(mesh);
    ASSERT_EQ(mesh.batches().size(), 1u);
    EXPECT_EQ(mesh.batches()[0].texture.kind, UiTextureKey::Kind::Sprite);
    EXPECT_EQ(mesh.batches()[0].texture.sprite, "Preview");
    // 300 x 600 fitted into 400 x 400: 200 wide, 400 high.
    EXPECT_NEAR(mesh.CoveredArea(), 200.0f * 400.0f, 1.0f);
    EXPECT_FALSE(image->raycastTarget) << "taps pass through to what is behind";
}

TEST_F(CameraImageTest, TheCameraDrawsAtTheCanvasScaleOfTheScreen) {
    const Vec2 requested = camera->targetSize;
    // A 720 x 1280 screen is two thirds of the reference on both sides; a nested canvas takes its scale
    // from the canvas that scales it to the screen.
    Canvas& nested = panel->AddComponent<Canvas>();
    for (const Vec2 screen : {Vec2{720, 1280}, Vec2{1440, 2560}, Vec2{1080, 1920}}) {
        ui.SetScreenSize(screen);
        Frame();
        EXPECT_FLOAT_EQ(camera->targetScale, screen.x / 1080.0f) << screen.x;
        EXPECT_FLOAT_EQ(camera->targetPixels().x, requested.x * screen.x / 1080.0f) << screen.x;
        EXPECT_FLOAT_EQ(camera->targetPixels().y, requested.y * screen.x / 1080.0f) << screen.x;
    }
    EXPECT_FLOAT_EQ(nested.scaleFactor(), 1.0f) << "only the outer canvas is scaled to the screen";
}

}  // namespace
}  // namespace engine
