#include "PortraitStudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <unistd.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/EngineComponents.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/characters/CharacterComponents.h"
#include "game/characters/CharacterLibrary.h"
#include "game/characters/FactoryHepler.h"
#include "game/characters/Skin.h"
#include "game/infra/InfraComponents.h"

namespace portraits {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Long enough for the pose's blend from the default state to end.
constexpr int kSettleFrames = 40;
// The look-at point and distance fit a standing figure of the tallest proportions with room to spare;
// the portrait is cut to what was drawn afterwards.
constexpr float kAimHeight = 0.95f, kDistance = 6.8f, kEyeHeight = 1.75f;

void Studio(engine::RenderSettings& look) {
    look = engine::RenderSettings{};
    look.fog = false;
    look.shadowDistance = 0;  // nothing to fall on: the ground shadow is painted in later
    // Key light from the camera's side, high and a little in front, so faces and fronts are lit.
    look.lightDirection = {0.45f, -0.75f, -0.55f};
    look.lightColor = {1.0f, 0.97f, 0.92f};
    look.lightIntensity = 1.05f;
    look.ambientSkyColor = {0.80f, 0.85f, 0.95f};
    look.ambientEquatorColor = {0.66f, 0.68f, 0.74f};
    look.ambientGroundColor = {0.46f, 0.42f, 0.40f};
}

}  // namespace

PortraitStudio::PortraitStudio() = default;

PortraitStudio::~PortraitStudio() {
    renderer_.reset();
    animation_.reset();
    physics_.reset();
    world_.reset();
    window_.reset();
}

std::string PortraitStudio::Open(const std::filesystem::path& root, const StudioSettings& settings) {
    settings_ = settings;
    // The picture must not depend on a desktop: always the offscreen driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    engine::WindowSettings window;
    window.title = "gen-portraits";
    window.width = settings.width;
    window.height = settings.height;
    window.resizable = false;
    window.vsync = false;
    engine::WindowOpen open = engine::Window::Open(window);
    if (!open) return open.error;
    window_ = std::move(open.window);

    world_ = std::make_unique<engine::World>();
    physics_ = std::make_unique<engine::PhysicsWorld>(*world_);
    animation_ = std::make_unique<engine::AnimationSystem>(*world_);
    engine::RendererOptions options;
    options.smoothEdges = false;  // the shot is scaled down many times: that smooths its edges
    engine::RendererCreate created = engine::Renderer::Create(*world_, nullptr, options);
    if (!created) return "cannot start the renderer: " + created.error;
    renderer_ = std::move(created.renderer);

    engine::RegisterEngineComponents();
    game::RegisterInfraComponents();
    game::RegisterCharacterComponents();
    if (const engine::ContentErrors errors = game::CharacterLibrary::Load(root); !errors.empty())
        return engine::Describe(errors);
    // The characters' file is made for the game scene, whose HUD holds the joystick it points at: a
    // scene of the characters and that one stick stands in for it, in a folder of its own that reaches
    // the real content through a link.
    namespace fs = std::filesystem;
    const fs::path stage = fs::temp_directory_path() / ("gen-portraits-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(stage, ec);
    fs::create_directories(stage, ec);
    fs::create_directory_symlink(fs::absolute(root / "content"), stage / "content", ec);
    if (ec) return "cannot link the content into " + stage.string() + ": " + ec.message();
    {
        std::ofstream out(stage / "stage.json");
        out << R"({"objects": [
            {"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
             "children": [{"name": "Joystick", "components": [{"type": "RectTransform"}, {"type": "VirtualJoystick"}]}]},
            {"$include": "content/skins/Characters.json"}]})";
    }
    const engine::SceneLoadResult loaded = engine::SceneLoader(stage).LoadScene(*world_, "stage.json");
    fs::remove_all(stage, ec);
    if (!loaded) return engine::Describe(loaded.errors);
    if (!game::FactoryHepler::instance) return "content/skins/Characters.json has no skin factory";
    // Only the skins are photographed.
    for (const char* other : {"Hud", "Characters/Player", "Characters/Joystick Controller"})
        if (engine::GameObject* object = world_->Find(other)) object->SetActive(false);

    Studio(engine::RenderSettings::Current());
    engine::GameObject& cameraObject = world_->CreateObject("Portrait Camera");
    cameraObject.SetTag("MainCamera");
    const float yaw = settings.yawDegrees * 3.14159265f / 180;
    // Characters face +z; the camera stands in front of them, turned toward their left.
    cameraObject.transform().SetPosition({std::sin(yaw) * kDistance, kEyeHeight, std::cos(yaw) * kDistance});
    cameraObject.transform().LookAt({0, kAimHeight, 0});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = settings.fieldOfView;
    camera.followVirtualCameras = false;
    camera.clearFlags = engine::Camera::ClearFlags::SolidColor;
    return {};
}

std::vector<std::string> PortraitStudio::PlayerSkins() const {
    std::vector<std::string> names;
    for (const engine::Ref<game::Skin>& skin : game::FactoryHepler::instance->skins)
        if (skin && skin->gameObject().name().rfind("Skin_", 0) == 0) names.push_back(skin->gameObject().name());
    return names;
}

Picture PortraitStudio::ReadFrame() const {
    const int w = renderer_->width(), h = renderer_->height();
    std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 4);
    engine::gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
    engine::gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
    engine::gl::glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    Picture frame(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &bytes[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
            frame.at(x, y) = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
        }
    return frame;
}

std::string PortraitStudio::Shoot(const std::string& name, const std::string& pose, Picture& out) {
    // As the player wears it: no ragdoll, the body held still.
    engine::GameObject* object = game::FactoryHepler::instance->GetNewSkin(name, game::RoleType::Player);
    if (!object) return "no skin template is named " + name;
    game::Skin* skin = object->GetComponent<game::Skin>().Get();
    if (!skin || !skin->animator()) {
        world_->DestroyImmediate(*object);
        return name + " has no skin with an animator";
    }
    object->transform().SetPosition({0, 0, 0});
    object->transform().SetRotation({});
    skin->SetPlayerPuppet();
    skin->SetKinematic();
    skin->animator()->Play(pose);
    for (int i = 0; i < kSettleFrames; ++i) world_->Frame(kFrame);

    engine::Camera& camera = *engine::Camera::main();
    Picture shots[2];
    for (int i = 0; i < 2; ++i) {
        const float level = static_cast<float>(i);
        camera.backgroundColor = {level, level, level};
        renderer_->Render();
        shots[i] = ReadFrame();
        window_->Swap();
    }
    world_->DestroyImmediate(*object);

    // Over black a pixel shows c·a, over white c·a + (1 − a): the difference gives the cover a.
    const Picture& black = shots[0];
    const Picture& white = shots[1];
    out = Picture(black.width(), black.height());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const Rgba& b = black.at(x, y);
            const Rgba& w = white.at(x, y);
            const float a = std::clamp(1 - ((w.r - b.r) + (w.g - b.g) + (w.b - b.b)) / 3, 0.0f, 1.0f);
            out.at(x, y) = {std::min(b.r, a), std::min(b.g, a), std::min(b.b, a), a};
        }
    return {};
}

}  // namespace portraits
