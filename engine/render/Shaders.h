// The renderer's GLSL ES 3.00 programs, embedded so that the game needs no shader files at run time.
// Colours enter as display (sRGB) values; lighting, fog and blending of lit surfaces happen in linear
// space and are converted back on output.
#pragma once

namespace engine::shaders {

struct Source {
    const char* name;
    const char* vertex;
    const char* fragment;
};

extern const Source kMesh;        // instanced lit meshes: ambient, sun, shadows, fog
extern const Source kShadow;      // instanced depth-only pass from the light
extern const Source kSky;         // full-screen gradient or cube sky
extern const Source kWater;       // faceted waves, tint, sky reflection, sun highlight
extern const Source kSprite;      // instanced pictures on quads
extern const Source kParticle;    // instanced camera-facing stars, confetti and dots
extern const Source kEdgeSmooth;  // full-screen pass from the 3D image to the screen, smoothing edges

}  // namespace engine::shaders
