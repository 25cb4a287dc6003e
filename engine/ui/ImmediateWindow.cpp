#include "engine/ui/ImmediateWindow.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {
ImmediateWindow* g_current = nullptr;
}

ImmediateWindow::ImmediateWindow() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no layout file next to the game
    io.LogFilename = nullptr;
    g_current = this;
}

ImmediateWindow::~ImmediateWindow() {
    if (attached_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
    if (g_current == this) g_current = nullptr;
}

ImmediateWindow* ImmediateWindow::Current() { return g_current; }

void ImmediateWindow::UseFont(const Font& font, float pixelSize) {
    pendingFont_ = PendingFont{font.path(), font.faceIndex(), pixelSize};
}

// The font file is read and its glyphs laid out only when a window first shows.
void ImmediateWindow::AddPendingFont() {
    if (!pendingFont_) return;
    const PendingFont font = *std::exchange(pendingFont_, std::nullopt);
    ImGuiIO& io = ImGui::GetIO();
    ImFontConfig config;
    config.FontNo = font.faceIndex;
    config.OversampleH = 1;
    const std::string path = font.path.string();
    if (!io.Fonts->AddFontFromFileTTF(path.c_str(), font.pixelSize, &config, io.Fonts->GetGlyphRangesChineseSimplifiedCommon()))
        Log::Warning("Immediate window: cannot use the font " + path + "; Latin glyphs only");
}

bool ImmediateWindow::AttachWindow(SDL_Window* window, SDL_GLContext context) {
    if (attached_) return true;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context)) {
        Log::Error("Immediate window: the SDL backend does not start");
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 300 es")) {
        ImGui_ImplSDL2_Shutdown();
        Log::Error("Immediate window: the GL ES 3 backend does not start");
        return false;
    }
    attached_ = true;
    return true;
}

void ImmediateWindow::HandleEvent(const SDL_Event& event) {
    if (attached_) ImGui_ImplSDL2_ProcessEvent(&event);
}

bool ImmediateWindow::WantsPointer() const { return ImGui::GetIO().WantCaptureMouse; }

int ImmediateWindow::AddDrawer(Drawer drawer) {
    drawers_.emplace_back(nextId_, std::move(drawer));
    return nextId_++;
}

void ImmediateWindow::RemoveDrawer(int id) {
    std::erase_if(drawers_, [id](const auto& entry) { return entry.first == id; });
}

void ImmediateWindow::Frame(Vec2 displaySize, float deltaSeconds) {
    // With no drawer there is no frame at all: the fonts are built when the first window shows.
    if (drawers_.empty()) return;
    AddPendingFont();
    ImGuiIO& io = ImGui::GetIO();
    if (attached_) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    } else {
        if (!io.Fonts->IsBuilt()) io.Fonts->Build();
        io.DisplaySize = {displaySize.x, displaySize.y};
    }
    io.DeltaTime = deltaSeconds > 0 ? deltaSeconds : 1.0f / 60.0f;
    ImGui::NewFrame();
    const auto drawers = drawers_;
    for (const auto& [id, drawer] : drawers) {
        if (!Guarded("immediate window", drawer)) ImGui::ErrorCheckEndFrameRecover(nullptr);
    }
    ImGui::Render();
    if (attached_) RenderDrawData();
}

// Debian's backend is built for desktop GL: saving and restoring the GL state around its drawing, it
// queries state that GL ES lacks (polygon mode) and raises INVALID_ENUM every frame, which is harmless.
// Those are cleared; an error left by earlier drawing is taken first and reported, once, in their place.
void ImmediateWindow::RenderDrawData() {
    using namespace gl;
    if (!FunctionsLoaded() && !LoadFunctions().empty()) {
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        return;
    }
    const GLenum earlier = glGetError();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    while (glGetError() != GL_NO_ERROR) {
    }
    if (earlier != GL_NO_ERROR && !reportedGlError_) {
        reportedGlError_ = true;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", earlier);
        Log::Error(std::string("immediate window: GL error ") + code + " left by the drawing before it (reported once)");
    }
}

}  // namespace engine
