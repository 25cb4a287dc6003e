// What the sky shows behind everything: a vertical gradient (top, horizon, bottom, with a soft sun
// glow toward the light) or a cube of six pictures. A cube is loaded from files once, at content load,
// so a missing face fails there with the file named; the renderer uploads it when it is first drawn.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct CubeFaces {
    // +x, -x, +y, -y, +z, -z; square RGBA pictures of one size.
    std::array<std::vector<unsigned char>, 6> pixels;
    int size = 0;
    std::string name;
};

struct CubeLoad {
    std::shared_ptr<const CubeFaces> cube;
    std::string error;
    explicit operator bool() const { return cube != nullptr; }
};

struct SkyMaterial {
    enum class Kind { Gradient, Cube };
    Kind kind = Kind::Gradient;
    Color top{0.36f, 0.62f, 0.93f};
    Color horizon{0.80f, 0.91f, 0.98f};
    Color bottom{0.62f, 0.78f, 0.88f};
    // Higher values keep the horizon colour in a narrower band.
    float horizonSharpness = 6.0f;
    // Strength of the glow around the light's direction; 0 for none.
    float sunGlow = 0.6f;
    std::shared_ptr<const CubeFaces> cube;

    static SkyMaterial Gradient(Color top, Color horizon, Color bottom);
    static SkyMaterial Cube(std::shared_ptr<const CubeFaces> faces);
    // Faces in the order +x, -x, +y, -y, +z, -z; all must be square pictures of one size.
    static CubeLoad LoadCube(const std::array<std::filesystem::path, 6>& faces);
};

}  // namespace engine
