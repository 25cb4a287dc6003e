// The game's window on Mesa: it opens with a GL ES 3 context (on the offscreen driver when there is no
// display), F11 toggles full screen, and a frame drawn into it reads back as a 720 x 1280 screenshot.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Makes a key press by hand, so the tests can pass it straight to Window::HandleEvent without
// going through SDL's event queue. The tests open a real window each time and stop at once with
// its error if that fails. The last one goes further, taking a small scene through the renderer to
// a PNG and back into pixels.
SDL_Event Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(WindowTest, OpensPortraitWithGlEsOnTheDisplayOrOffscreen) {
    Log::SetEcho(false);
    const WindowOpen open = Window::Open();
    ASSERT_TRUE(open) << open.error;
    const Window& window = *open.window;
    EXPECT_EQ(window.drawableWidth(), 720);
    EXPECT_EQ(window.drawableHeight(), 1280);
    EXPECT_NE(window.glVersion().find("OpenGL ES 3"), std::string::npos) << window.glVersion();
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none. With a display set, the driver is left unchecked.
    if (!(display && *display)) {
        EXPECT_TRUE(window.offscreen()) << window.videoDriver();
    }
}

TEST(WindowTest, F11TogglesFullScreenAndOtherEventsPassThrough) {
    Log::SetEcho(false);
    WindowOpen open = Window::Open();
    ASSERT_TRUE(open) << open.error;
    Window& window = *open.window;
    EXPECT_FALSE(window.fullscreen());
    EXPECT_TRUE(window.HandleEvent(Key(SDLK_F11)));
    EXPECT_TRUE(window.fullscreen());
    // The repeat must be both refused and without effect, hence the second look at fullscreen()
    // below.
    EXPECT_FALSE(window.HandleEvent(Key(SDLK_F11, true))) << "a held key does not flicker";
    EXPECT_TRUE(window.fullscreen());
    EXPECT_TRUE(window.HandleEvent(Key(SDLK_F11)));
    EXPECT_FALSE(window.fullscreen());
    EXPECT_FALSE(window.HandleEvent(Key(SDLK_ESCAPE)));
}

TEST(WindowTest, AFrameDrawnInTheWindowBecomesAScreenshot) {
    Log::SetEcho(false);
    // The window has to be open before Renderer::Create, because it brings the GL context to draw
    // with.
    WindowOpen open = Window::Open();
    ASSERT_TRUE(open) << open.error;
    // The settings are shared through static calls, so they are reset before the sky colour is
    // compared with them.
    RenderSettings::Reset();
    World world;
    RendererCreate made = Renderer::Create(world, nullptr);
    ASSERT_TRUE(made) << made.error;
    GameObject& camera = world.CreateObject("Main Camera");
    camera.transform().SetPosition({0, 3, -6});
    camera.transform().LookAt({0, 0, 0});
    camera.AddComponent<Camera>();
    world.CreateObject("Box").AddComponent<MeshRenderer>(std::string(meshes::kBox), Color{0.9f, 0.4f, 0.3f});
    world.Advance(2);
    const auto path = std::filesystem::path(MATCHFALL_BINARY_DIR) / "window_screenshot.png";
    const ScreenshotResult shot = made.renderer->Screenshot(path);
    ASSERT_TRUE(shot) << shot.error;
    open.window->Swap();
    const ImageLoad load = LoadImage(path);
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.image.width, 720);
    EXPECT_EQ(load.image.height, 1280);
    // Four bytes per pixel, row by row: row 2, column 360 starts at byte (2 * 720 + 360) * 4 =
    // 7200.
    const uint8_t* top = &load.image.pixels[(2 * 720 + 360) * 4];
    const Color sky = RenderSettings::Current().skybox.top;
    EXPECT_GT(top[2], top[0]) << "sky-blue at the top";
    EXPECT_LT(std::abs(top[2] / 255.0f - sky.b), 0.15f);
    // Row 640, column 360 is the centre of the picture, where the camera's LookAt puts the origin.
    const uint8_t* middle = &load.image.pixels[(640 * 720 + 360) * 4];
    // The box has red 0.9 against blue 0.3, so red leads clearly, while the sky would fail this.
    // The bytes are promoted to int, so adding 40 cannot wrap.
    EXPECT_GT(middle[0], middle[2] + 40) << "the box in the middle";

    // A path that cannot be written must give a failed result that names it.
    const ScreenshotResult bad = made.renderer->Screenshot("/no/such/folder/shot.png");
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.error.find("/no/such/folder/shot.png"), std::string::npos) << bad.error;
}

}  // namespace
}  // namespace engine
