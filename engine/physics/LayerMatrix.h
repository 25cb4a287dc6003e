// Which of the 32 physics layers collide with which: a symmetric 32 × 32 matrix, every pair on unless
// content switches it off, with optional layer names. Read from content/physics/layers.json:
//   { "layers": { "Default": 0, "Water": 4 },  "ignore": [ ["Water", "Role"], ["ShopPreview", "*"] ] }
// A pair in "ignore" neither collides nor reports contacts; "*" stands for every layer.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/physics/DataResult.h"

namespace engine {

class LayerMatrix {
public:
    static constexpr int kLayers = 32;

    // Every layer collides with every layer.
    LayerMatrix();

    bool Collides(int a, int b) const;
    // Bit b is set when `layer` collides with layer b (0 for a layer outside 0..31).
    uint32_t Row(int layer) const {
        return layer >= 0 && layer < kLayers ? rows_[static_cast<size_t>(layer)] : 0;
    }
    void Set(int a, int b, bool collide);

    // The content name of a layer, or its number in decimal when it has none.
    std::string Name(int layer) const;
    // The layer of a name, or -1.
    int Find(std::string_view name) const;

    static DataResult<LayerMatrix> Load(const std::filesystem::path& file);
    // `source` names the text in messages (normally its file path).
    static DataResult<LayerMatrix> Parse(std::string_view text, const std::string& source);

private:
    // Bit b of rows_[a] is set when layers a and b collide; always symmetric.
    std::array<uint32_t, kLayers> rows_;
    std::array<std::string, kLayers> names_;
};

}  // namespace engine
