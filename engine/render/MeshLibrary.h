// Meshes by name for mesh renderers: the built-in shapes are always there ("Box", "Sphere", "Capsule",
// "Cylinder", "Plane", "PlatformTile"); content or code may register more. Meshes are immutable once
// registered; registering a name again replaces it for renderers drawn from then on.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MeshData.h"

namespace engine {

namespace meshes {
inline constexpr std::string_view kBox = "Box";
inline constexpr std::string_view kSphere = "Sphere";
inline constexpr std::string_view kCapsule = "Capsule";
inline constexpr std::string_view kCylinder = "Cylinder";
inline constexpr std::string_view kPlane = "Plane";
// A 1 × 1 × 1 box with softly rounded edges: a board platform when scaled.
inline constexpr std::string_view kPlatformTile = "PlatformTile";
}  // namespace meshes

class MeshLibrary {
public:
    // The mesh of that name, or nullptr.
    static std::shared_ptr<const MeshData> Find(std::string_view name);
    static void Register(std::string name, MeshData mesh);
    // A capsule of these proportions along y, made once and kept under a derived name; bones of
    // different build share a few such meshes so that they stay instanced.
    static std::string CapsuleFor(float radius, float height);
    // The mesh CapsuleFor names, found without building the name (for per-frame use).
    static const MeshData* FindCapsule(float radius, float height);
    static std::vector<std::string> Names();
};

}  // namespace engine
