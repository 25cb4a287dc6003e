// A picture the game shows, known by its name (two pictures are the same when their names are equal).
// Headless it carries only its name and size; with a renderer it also owns a GL texture, made the first
// time the picture is drawn (SpriteLibrary::TextureOf), so that only shown pictures take memory (RGBA, straight
// alpha with the colour of opaque edges bled into transparent pixels, mipmapped, clamped at the edges,
// rows bottom-up so that uv (0, 0) is the picture's lower-left corner and (1, 1) its upper-right).
#pragma once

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

    float aspect() const {
        return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    }
};

}  // namespace engine
