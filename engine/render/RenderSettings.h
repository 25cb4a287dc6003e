// The scene's global look, set as a theme sets it: sky, the three ambient colours (from above, at the
// horizon, from below), linear fog, the shadow distance, and the one directional light. There is one
// look at a time, RenderSettings::Current(), read by the renderer every frame and writable headless.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/SkyMaterial.h"

namespace engine {

struct RenderSettings {
    SkyMaterial skybox;
    Color ambientSkyColor{0.74f, 0.82f, 0.94f};
    Color ambientEquatorColor{0.62f, 0.66f, 0.72f};
    Color ambientGroundColor{0.40f, 0.38f, 0.36f};
    bool fog = false;
    Color fogColor{0.80f, 0.90f, 0.97f};
    float fogStartDistance = 20.0f;
    float fogEndDistance = 80.0f;
    // Shadows are drawn up to this distance from the camera; 0 turns them off.
    float shadowDistance = 40.0f;
    // The direction the light travels (from the sun toward the ground); need not be normalised.
    Vec3 lightDirection{-0.35f, -0.8f, 0.45f};
    Color lightColor{1.0f, 0.96f, 0.88f};
    float lightIntensity = 1.0f;
    // How dark full shadow is: 1 takes all direct light away.
    float shadowStrength = 0.75f;

    // The scene's settings.
    static RenderSettings& Current();
    // Back to the defaults above (tests and scene changes).
    static void Reset() { Current() = RenderSettings{}; }
};

}  // namespace engine
