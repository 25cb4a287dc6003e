// Draws a mesh (a built-in shape or a registered mesh, by name) on its object in one colour, lit and
// flat-shaded, casting and receiving shadows as set. The mesh can be placed relative to the object
// (offset, rotation, size), as a bone's shape sits on the bone. Every renderer of the same mesh is
// drawn in one instanced call. Headless it holds its settings and draws nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshLibrary.h"

namespace engine {

class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::string meshName, Color meshColor = Color::White())
        : mesh(std::move(meshName)), color(meshColor) {}

    std::string mesh{meshes::kBox};
    Color color = Color::White();
    bool castShadows = true;
    bool receiveShadows = true;
    // Placement of the mesh in the object's space.
    Vec3 meshOffset{};
    Quat meshRotation{};
    Vec3 meshScale = Vec3::One();

    // The mesh `mesh` names, or nullptr when no such mesh exists (logged once per name).
    const MeshData* ResolveMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    mutable std::shared_ptr<const MeshData> resolved_;
    mutable std::string resolvedName_;
};

}  // namespace engine
