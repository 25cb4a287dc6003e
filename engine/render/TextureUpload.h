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
// The picture at half its size (box filter), at least 1 × 1.
PixelImage HalfSize(const PixelImage& image);
// Halves the picture until neither side exceeds maxSize (box filter).
void ShrinkToFit(PixelImage& image, int maxSize);

// Everything a picture needs before it is uploaded: edge colours, shrinking to maxSize, bottom row first.
// Needs no GL.
void PrepareForTexture(PixelImage& image, int maxSize);
// A mipmapped, clamped texture of a prepared picture.
unsigned UploadTexture(const PixelImage& prepared);
unsigned CreateCubeTexture(const CubeFaces& cube);
void DeleteTexture(unsigned texture);

}  // namespace engine
