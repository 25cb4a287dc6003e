// Turning pictures into GL textures: scaled down to a size limit, transparent pixels given the colour
// of their opaque neighbours (so filtering and mipmaps never darken soft edges), mipmapped and clamped.
// Rows are stored bottom-up: uv (0, 0) is the picture's lower-left corner.
// Needs a current context with the GL functions loaded.
#pragma once

#include "engine/render/Image.h"
#include "engine/render/SkyMaterial.h"

namespace engine {

// Fills the colour of fully transparent pixels from nearby opaque ones; alpha is left as it is.
void BleedEdgeColours(PixelImage& image);
// Halves the picture until neither side exceeds maxSize (box filter).
void ShrinkToFit(PixelImage& image, int maxSize);

unsigned CreateTexture(PixelImage image, int maxSize);
unsigned CreateCubeTexture(const CubeFaces& cube);
void DeleteTexture(unsigned texture);

}  // namespace engine
