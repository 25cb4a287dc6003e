/*
 * Runs ImmediateWindow through its frames twice over: headless, where the drawers and the vertex
 * count are the evidence, and attached to a GL context, where pixels are read back. Both tests
 * register RedWindow as the drawer, so a frame's output has a known place and colour.
 */
#include "engine/ui/ImmediateWindow.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <stdexcept>

#include "GlContext.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Position, size and an opaque background are all fixed here, because the pixel test computes its
// sample points from them.
void RedWindow() {
    ImGui::SetNextWindowPos({50, 50});
    ImGui::SetNextWindowSize({200, 100});
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(1, 0, 0, 1));
    ImGui::Begin("##5173", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoSavedSettings);
    ImGui::TextUnformatted("error line");
    ImGui::End();
    ImGui::PopStyleColor();
}

TEST(ImmediateWindowTest, HeadlessFramesRunTheDrawersAndSurviveAThrowingOne) {
    Log::SetEcho(false);
    ImmediateWindow window;
    int runs = 0;
    // Registered ahead of the counting drawer and throws between Begin and End, so the count below
    // reaches 3 only if each frame recovers from the fault and goes on to the next drawer.
    window.AddDrawer([] {
        ImGui::Begin("half done");
        throw std::runtime_error("drawer fault");
    });
    const int id = window.AddDrawer([&] {
        ++runs;
        RedWindow();
    });
    for (int i = 0; i < 3; ++i) window.Frame({540, 960}, 1 / 60.0f);
    EXPECT_EQ(runs, 3);
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
    window.RemoveDrawer(id);
    window.Frame({540, 960}, 1 / 60.0f);
    EXPECT_EQ(runs, 3);
}

TEST(ImmediateWindowTest, DrawsItsWindowOverTheFramebuffer) {
    // Declared before the window, so it is destroyed after it and the context outlives whatever
    // the window holds on it.
    testing::GlContext gl(320, 240);
    if (!gl.ok()) GTEST_SKIP() << gl.error();
    ImmediateWindow window;
    // The offscreen driver's window and context stand in for the game's.
    ASSERT_TRUE(window.AttachWindow(SDL_GL_GetCurrentWindow(), SDL_GL_GetCurrentContext()));
    window.AddDrawer(RedWindow);
    gl.Clear(0, 0, 1);
    window.Frame({320, 240}, 1 / 60.0f);
    // Wipes what the first frame drew, so the pixels read back come from the second frame alone.
    gl.Clear(0, 0, 1);
    window.Frame({320, 240}, 1 / 60.0f);
    const auto pixels = gl.Read();
    // Window from (50, 50) to (250, 150) in ImGui's y-down space: GL rows 90 to 190.
    const testing::Pixel inside = testing::At(pixels, 320, 200, 120);
    // x = 300 lies right of the window's edge at 250, so the blue clear must still be there
    // untouched.
    const testing::Pixel outside = testing::At(pixels, 320, 300, 20);
    EXPECT_GT(inside.r, 200);
    EXPECT_LT(inside.b, 60);
    EXPECT_EQ(outside.b, 255);
}

}  // namespace
}  // namespace engine
