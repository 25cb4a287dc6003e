// A picture the game shows, known by its name (two pictures are the same when their names are equal).
// Headless it carries only its name and size; with a renderer it also owns a GL texture, made the first
// time the picture is drawn (SpriteLibrary::TextureOf) and released when it has gone undrawn for a while, so
// that only shown pictures take memory (RGBA, straight alpha with the colour of opaque edges bled into
// transparent pixels, mipmapped, clamped at the edges, rows bottom-up so that uv (0, 0) is the picture's
// lower-left corner and (1, 1) its upper-right).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

struct Sprite {
    std::string name;
    // Size in pixels of the picture file.
    int width = 0, height = 0;
    std::filesystem::path file;
    // GL texture name; 0 until the picture is first drawn, and always 0 headless. Only the library
    // sets it (on first use, hence mutable through the const Sprite* handed out).
    mutable unsigned texture = 0;
    mutable bool textureTried = false;
    // The library's frame in which the texture was last asked for; an idle texture is released.
    mutable uint64_t lastAskedFrame = 0;

    float aspect() const {
        return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    }
};

}  // namespace engine
