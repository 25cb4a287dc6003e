/*
 * Fills in sky descriptions without touching the GPU: a gradient needs only colours, while a
 * cube's six pictures are read and checked first, then shared by pointer.
 */
#include "engine/render/SkyMaterial.h"

#include "engine/render/Image.h"

namespace engine {

SkyMaterial SkyMaterial::Gradient(Color top, Color horizon, Color bottom) {
    SkyMaterial m;
    m.top = top;
    m.horizon = horizon;
    m.bottom = bottom;
    return m;
}

SkyMaterial SkyMaterial::Cube(std::shared_ptr<const CubeFaces> faces) {
    SkyMaterial m;
    m.kind = Kind::Cube;
    m.cube = std::move(faces);
    return m;
}

CubeLoad SkyMaterial::LoadCube(const std::array<std::filesystem::path, 6>& faces) {
    CubeLoad out;
    auto cube = std::make_shared<CubeFaces>();
    // The folder of the first face names the cube: "skies/noon/px.png" gives "noon".
    cube->name = faces[0].parent_path().filename().string();
    for (size_t i = 0; i < faces.size(); ++i) {
        ImageLoad load = LoadImage(faces[i]);
        if (!load) {
            // Returning here drops the faces read so far; `out.cube` stays null, so the result
            // tests false.
            out.error = "sky cube: " + load.error;
            return out;
        }
        const PixelImage& image = load.image;
        // The first face sets the size for the rest, so it is checked only for being square.
        if (image.width != image.height || (i > 0 && image.width != cube->size)) {
            out.error = "sky cube: picture file '" + faces[i].string() + "' is " +
                        std::to_string(image.width) + "x" + std::to_string(image.height) +
                        "; every face must be square and of one size";
            return out;
        }
        cube->size = image.width;
        cube->pixels[i] = std::move(load.image.pixels);
    }
    out.cube = std::move(cube);
    return out;
}

}  // namespace engine
