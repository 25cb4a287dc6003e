/*
 * Keeps a process-wide table from name to shared, immutable mesh, filled with the built-in shapes
 * the first time it is touched. Lookup, registration and listing go through that one table.
 * Capsules are rounded to quarter-step proportions first, so many body sizes end up on a few
 * shared meshes.
 */
#include "engine/render/MeshLibrary.h"

#include <cmath>
#include <map>

#include "engine/render/Shapes.h"

namespace engine {
namespace {

using Table = std::map<std::string, std::shared_ptr<const MeshData>, std::less<>>;

// A function-local static, so the built-ins exist before the first lookup or registration can
// reach the table.
Table& Meshes() {
    static Table table = [] {
        Table t;
        auto add = [&](std::string_view name, MeshData m) {
            t.emplace(std::string(name), std::make_shared<const MeshData>(std::move(m)));
        };
        add(meshes::kBox, shapes::Box());
        add(meshes::kSphere, shapes::Sphere());
        add(meshes::kCapsule, shapes::Capsule());
        add(meshes::kCylinder, shapes::Cylinder());
        add(meshes::kPlane, shapes::Plane());
        add(meshes::kPlatformTile, shapes::RoundedBox({1, 1, 1}, 0.12f, 2));
        return t;
    }();
    return table;
}

}  // namespace

// The returned pointer shares ownership, so a caller's mesh survives the name being registered
// again.
std::shared_ptr<const MeshData> MeshLibrary::Find(std::string_view name) {
    const Table& t = Meshes();
    const auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}

void MeshLibrary::Register(std::string name, MeshData mesh) {
    Meshes()[std::move(name)] = std::make_shared<const MeshData>(std::move(mesh));
}

namespace {
// Height over diameter in quarter steps, at least a sphere; size is left to the instance scale.
int CapsuleQuarters(float radius, float height) {
    const float diameter = std::max(radius * 2.0f, 1e-4f);
    return std::max(4, static_cast<int>(std::lround(height / diameter * 4.0f)));
}
}  // namespace

// Radius 0.25 and height 1.1 give 1.1 / 0.5 * 4 = 8.8, rounded to 9, hence "Capsule@9" with height
// 2.25 at radius 0.5.
std::string MeshLibrary::CapsuleFor(float radius, float height) {
    const int quarters = CapsuleQuarters(radius, height);
    if (quarters == 8) return std::string(meshes::kCapsule);  // the built-in proportions
    std::string name = "Capsule@" + std::to_string(quarters);
    if (!Find(name)) Register(name, shapes::Capsule(0.5f, static_cast<float>(quarters) / 4.0f));
    return name;
}

// The cache holds shared ownership, which keeps the returned raw pointer valid.
const MeshData* MeshLibrary::FindCapsule(float radius, float height) {
    static std::map<int, std::shared_ptr<const MeshData>> cache;
    const int quarters = CapsuleQuarters(radius, height);
    auto& slot = cache[quarters];
    if (!slot) slot = Find(CapsuleFor(radius, height));
    return slot.get();
}

std::vector<std::string> MeshLibrary::Names() {
    std::vector<std::string> out;
    for (const auto& [name, mesh] : Meshes()) out.push_back(name);
    return out;
}

}  // namespace engine
