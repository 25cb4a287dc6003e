// Parts of a round's scene shared by the renderer's screenshot test and the frame benchmark: the default
// theme's sky, ambient light, fog and sun, and a platform tile with its picture lying on top.
#pragma once

#include <string>

#include "engine/core/World.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::test {

inline void UseDefaultThemeLook(RenderSettings& s) {
    s.skybox = SkyMaterial::Gradient({0.30f, 0.58f, 0.94f}, {0.78f, 0.90f, 0.99f}, {0.55f, 0.72f, 0.85f});
    s.ambientSkyColor = {0.70f, 0.78f, 0.92f};
    s.ambientEquatorColor = {0.62f, 0.66f, 0.70f};
    s.ambientGroundColor = {0.36f, 0.40f, 0.46f};
    s.fog = true;
    s.fogColor = {0.78f, 0.90f, 0.99f};
    s.fogStartDistance = 25;
    s.fogEndDistance = 75;
    s.shadowDistance = 40;
    s.lightDirection = {0.35f, -0.75f, -0.55f};
}

// A tile in the board's light or dark checker colour, with the picture `sprite` on top unless it is empty.
inline void AddPlatform(World& world, Vec3 position, bool lightCell, const std::string& sprite) {
    GameObject& platform = world.CreateObject("Platform");
    platform.transform().SetPosition(position);
    platform.transform().SetLocalScale({2.2f, 0.8f, 2.2f});
    platform.AddComponent<MeshRenderer>(std::string(meshes::kPlatformTile),
                                        lightCell ? Color{0.99f, 0.93f, 0.80f} : Color{0.96f, 0.84f, 0.70f});
    if (sprite.empty()) return;
    GameObject& image = world.CreateObject("Platform Image", &platform.transform());
    image.transform().SetLocalPosition({0, 0.51f, 0});
    image.transform().SetLocalRotation(Quat::Euler(90, 0, 0));
    image.transform().SetLocalScale({1 / 2.2f, 1 / 2.2f, 1});
    SpriteRenderer& picture = image.AddComponent<SpriteRenderer>();
    picture.sprite = sprite;
    picture.size = {1.7f, 1.7f};
}

}  // namespace engine::test
