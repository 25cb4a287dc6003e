// A small lit stage on an offscreen GL context where one skin at a time stands in a pose and is
// photographed from a three-quarter view with the game's own renderer. Every shot is taken twice, over
// black and over white, so that how much of each pixel the character covers is recovered exactly: the
// caller gets the character alone, premultiplied, with nothing of a background in it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Picture.h"

namespace engine {
class AnimationSystem;
class PhysicsWorld;
class Renderer;
class Window;
class World;
}  // namespace engine

namespace portraits {

struct StudioSettings {
    int width = 768, height = 1024;  // of the offscreen frame; portraits are cut from it
    float yawDegrees = 32;           // the camera's turn from straight in front, to the character's left
    float fieldOfView = 24;
};

class PortraitStudio {
public:
    PortraitStudio();
    ~PortraitStudio();
    PortraitStudio(const PortraitStudio&) = delete;
    PortraitStudio& operator=(const PortraitStudio&) = delete;

    // Opens the GL context and loads the skins of <root>/content; empty on success, else what failed.
    std::string Open(const std::filesystem::path& root, const StudioSettings& settings);

    // The names of the skins the player can own ("Skin_Good_0" ...), in the catalogue's order.
    std::vector<std::string> PlayerSkins() const;

    // The skin of that name standing in the animator state `pose`; empty on success.
    std::string Shoot(const std::string& skin, const std::string& pose, Picture& out);

private:
    Picture ReadFrame() const;

    StudioSettings settings_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::AnimationSystem> animation_;
    std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace portraits
