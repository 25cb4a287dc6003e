// The low-poly shapes the theme sceneries are built from besides the engine's built-in ones: a cone
// (volcano, pine trees), a frustum (mesas, the crater rim), a four-sided pyramid (ice peaks) and a
// triangular prism (roofs). All are one unit across and one unit tall, centred on the origin, so that
// scenery scales them like the built-in box.
#pragma once

#include <string_view>

namespace game {

namespace theme_meshes {
inline constexpr std::string_view kCone = "Cone";
inline constexpr std::string_view kFrustum = "Frustum";
inline constexpr std::string_view kPyramid = "Pyramid";
inline constexpr std::string_view kPrism = "Prism";
}  // namespace theme_meshes

// Registers the shapes with the mesh library; registering again replaces them with equal ones.
void RegisterThemeMeshes();

}  // namespace game
