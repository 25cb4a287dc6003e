/*
 * Holds the GLSL ES 3.00 text of seven programs as string constants, each a vertex and fragment
 * pair published as a Source. Shared macros are pasted in front of the raw strings, so fog, shadow
 * lookup, colour conversion and instance placement have one definition. The shadow program fills a
 * depth map that the mesh, water and sprite programs then read through uShadowMap, so it has to
 * run first and with the same uLightViewProj. Those three and the particle program blend fog in
 * linear light and write display values. The edge smoothing program takes such a finished image as
 * its input and works on the display values directly.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {
namespace {

// The version directive has to come first in a shader, so this macro leads every string below.
// Fragment shaders have no default float precision in GLSL ES, and without the precision line they
// would not compile. Giving both stages highp also keeps a uniform declared in both, such as
// uLightDir in the sprite program, at one precision, which linking requires.
#define GLSL_HEADER "#version 300 es\nprecision highp float;\nprecision highp int;\n"

// Shared by the lit fragment programs.
#define GLSL_LIGHTING                                                                                     \
    "precision highp sampler2DShadow;\n"                                                                  \
    "uniform vec3 uCameraPos;\n"                                                                          \
    "uniform vec3 uLightDir;\n"                                                                           \
    "uniform vec3 uLightColor;\n"                                                                         \
    "uniform vec3 uAmbientSky;\n"                                                                         \
    "uniform vec3 uAmbientEquator;\n"                                                                     \
    "uniform vec3 uAmbientGround;\n"                                                                      \
    "uniform vec4 uFog;\n" /* start, end, on */                                                           \
    "uniform vec3 uFogColor;\n"                                                                           \
    "uniform sampler2DShadow uShadowMap;\n"                                                               \
    "uniform vec4 uShadow;\n" /* on, strength, texel (uv), distance */                                    \
    "vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }\n"                               \
    "vec3 ToDisplay(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }\n"                       \
    "vec3 Ambient(vec3 n) {\n"                                                                            \
    "  return n.y > 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, " \
    "-n.y);\n"                                                                                            \
    "}\n"                                                                                                 \
    "float FogKeep(vec3 p) {\n"                                                                           \
    "  if (uFog.z < 0.5) return 1.0;\n"                                                                   \
    "  return clamp((uFog.y - distance(p, uCameraPos)) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);\n"        \
    "}\n"                                                                                                 \
    "float Shadow(vec4 lightClip, vec3 p) {\n"                                                            \
    "  if (uShadow.x < 0.5) return 1.0;\n"                                                                \
    "  vec3 s = lightClip.xyz / lightClip.w * 0.5 + 0.5;\n"                                               \
    "  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;\n"             \
    "  float t = uShadow.z * 1.25;\n"                                                                     \
    "  float lit = texture(uShadowMap, vec3(s.xy + vec2(-t, -t), s.z));\n"                                \
    "  lit += texture(uShadowMap, vec3(s.xy + vec2(t, -t), s.z));\n"                                      \
    "  lit += texture(uShadowMap, vec3(s.xy + vec2(-t, t), s.z));\n"                                      \
    "  lit += texture(uShadowMap, vec3(s.xy + vec2(t, t), s.z));\n"                                       \
    "  float fade = smoothstep(uShadow.w * 0.8, uShadow.w, distance(p, uCameraPos));\n"                   \
    "  return mix(lit * 0.25, 1.0, fade);\n"                                                              \
    "}\n"                                                                                                 \
    "float ShadowShade(vec4 lightClip, vec3 p, float strength) {\n"                                       \
    "  return 1.0 - strength * (1.0 - Shadow(lightClip, p));\n"                                           \
    "}\n"

// Instance placement: three rows of an affine matrix.
#define GLSL_INSTANCE_PLACEMENT                                                                              \
    "layout(location = 2) in vec4 iRow0;\n"                                                                  \
    "layout(location = 3) in vec4 iRow1;\n"                                                                  \
    "layout(location = 4) in vec4 iRow2;\n"                                                                  \
    "vec3 Place(vec3 p) { vec4 q = vec4(p, 1.0); return vec3(dot(iRow0, q), dot(iRow1, q), dot(iRow2, q)); " \
    "}\n"                                                                                                    \
    "vec3 Column(int i) { return vec3(iRow0[i], iRow1[i], iRow2[i]); }\n"

// Each instance supplies five vec4 attributes at locations 2 to 6. The cross products equal the
// inverse transpose times the determinant; multiplying by the determinant's sign keeps normals
// pointing outward when an instance is mirrored. With a scale of (2, 1, 1), a normal along (1, 1,
// 0) becomes (1, 2, 0), which is perpendicular to the stretched surface, whereas scaling it
// directly would give (2, 1, 0). uNormalOffset moves only the point looked up in the shadow map,
// not the drawn vertex, so that a surface does not shadow itself.
const char* kMeshVertex = GLSL_HEADER GLSL_INSTANCE_PLACEMENT R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iParams;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vLightClip;
flat out vec4 vColor;
flat out float vReceive;
void main() {
  vec3 world = Place(aPos);
  vec3 c0 = Column(0), c1 = Column(1), c2 = Column(2);
  // Cofactor of the placement: normals stay perpendicular under any scale.
  vec3 n = cross(c1, c2) * aNormal.x + cross(c2, c0) * aNormal.y + cross(c0, c1) * aNormal.z;
  n = normalize(n) * sign(dot(c0, cross(c1, c2)));
  vWorldPos = world;
  vNormal = n;
  vColor = iColor;
  vReceive = iParams.x;
  vLightClip = uLightViewProj * vec4(world + n * uNormalOffset, 1.0);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// uLightDir points the way the light travels, hence the minus signs. The wrap gives 0.2 where the
// surface is edge-on to the sun (ndl 0) and reaches zero at ndl -0.25. Shade scales only the sun's
// share, so shadowed areas keep their ambient light. Shadow averages four comparisons: with two of
// them lit and a strength of 0.6, the factor is 1 - 0.6 * 0.5 = 0.7. uFogColor is mixed in without
// ToLinear, so it has to arrive as a linear colour. With fog from 50 to 150, a point 100 away
// keeps half its own colour.
const char* kMeshFragment = GLSL_HEADER GLSL_LIGHTING R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vLightClip;
flat in vec4 vColor;
flat in float vReceive;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 albedo = ToLinear(vColor.rgb);
  float ndl = dot(n, -uLightDir);
  // A little wrap keeps the sides facing away from the sun from going flat.
  float diffuse = max((ndl + 0.25) / 1.25, 0.0);
  float shade = vReceive > 0.5 ? ShadowShade(vLightClip, vWorldPos, uShadow.y) : 1.0;
  vec3 v = normalize(uCameraPos - vWorldPos);
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
  vec3 color = albedo * (Ambient(n) + uLightColor * diffuse * shade) + uAmbientSky * rim * albedo;
  color = mix(uFogColor, color, FogKeep(vWorldPos));
  fragColor = vec4(ToDisplay(color), 1.0);
}
)";

// Uses the same Place and attribute locations as the mesh vertex program, so casters land exactly
// where the visible meshes stand and the same vertex layout serves both. Normals are not needed
// here, because the offset against self-shadowing is applied on the receiving side.
const char* kShadowVertex = GLSL_HEADER GLSL_INSTANCE_PLACEMENT R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * vec4(Place(aPos), 1.0); }
)";

// Only depth is wanted, and the rasteriser writes that without help. The empty stage is still
// needed, since a GLSL ES 3.00 program does not link without a fragment shader.
const char* kShadowFragment = GLSL_HEADER R"(
void main() {}
)";

// The positions are used as clip coordinates directly, with no camera matrix. Setting z equal to w
// puts every pixel at depth 1.0, the far plane, so geometry already drawn stays in front. Against
// a depth buffer cleared to 1.0 the sky passes only if the depth test accepts equal values.
const char* kSkyVertex = GLSL_HEADER R"(
layout(location = 0) in vec3 aPos;
out vec2 vNdc;
void main() {
  vNdc = aPos.xy;
  gl_Position = vec4(aPos.xy, 1.0, 1.0);
}
)";

// The view ray comes from carrying the pixel's far-plane point back to world space; the division
// by w is needed because the inverse projection leaves it unnormalised. uSkyParams.x bends the
// gradient: at dir.y 0.5, a value of 1 gives an even 0.5 blend, while 2 gives 1 - 0.25 = 0.75, so
// the top colour is reached sooner. The cube map replaces both gradient and sun. The result is
// clamped but not passed through a display conversion, so these colours are display values, unlike
// those of the lit programs.
const char* kSkyFragment = GLSL_HEADER R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec2 uSkyParams;  // horizon sharpness, sun glow
uniform vec3 uSunDir;     // toward the sun
uniform vec3 uSunColor;
uniform float uUseCube;
uniform samplerCube uCube;
in vec2 vNdc;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  vec3 color;
  if (uUseCube > 0.5) {
    color = texture(uCube, dir).rgb;
  } else {
    float h = dir.y;
    float up = 1.0 - pow(1.0 - clamp(h, 0.0, 1.0), uSkyParams.x);
    float down = 1.0 - pow(1.0 - clamp(-h, 0.0, 1.0), uSkyParams.x);
    color = h >= 0.0 ? mix(uHorizon, uTop, up) : mix(uHorizon, uBottom, down);
    float sun = max(dot(dir, uSunDir), 0.0);
    color += uSunColor * uSkyParams.y * (0.25 * pow(sun, 8.0) + 0.6 * pow(sun, 400.0));
  }
  fragColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
)";

// Phases come from world x and z, so neighbouring surfaces with different uModel join without a
// seam, and the height is added after uModel, so its scale does not change the waves. The shares
// 0.55, 0.30 and 0.15 add up to 1, which keeps the displacement within plus or minus uWave.x;
// changing one means rebalancing the others. The slope is the exact derivative of the same sines:
// with k = 1 and phase 0, the first wave adds 0.55 * (0.8, 0.6) = (0.44, 0.33). The lower limit on
// the length avoids a division by zero.
const char* kWaterVertex = GLSL_HEADER R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uWave;  // height, length, speed, time
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vLightClip;
// Three travelling sines: direction, relative wave number, relative speed, share of the height.
const vec2 kDir[3] = vec2[3](vec2(0.8, 0.6), vec2(-0.45, 0.89), vec2(0.96, -0.28));
const vec3 kWave[3] = vec3[3](vec3(1.0, 1.1, 0.55), vec3(1.7, 1.4, 0.30), vec3(2.9, 2.1, 0.15));
void main() {
  vec3 world = (uModel * vec4(aPos, 1.0)).xyz;
  float k = 6.2831853 / max(uWave.y, 0.01);
  float t = uWave.w * uWave.z;
  float h = 0.0;
  vec2 slope = vec2(0.0);
  for (int i = 0; i < 3; ++i) {
    float phase = dot(world.xz, kDir[i]) * k * kWave[i].x + t * kWave[i].y;
    h += kWave[i].z * sin(phase);
    slope += kWave[i].z * cos(phase) * k * kWave[i].x * kDir[i];
  }
  world.y += uWave.x * h;
  vNormal = normalize(vec3(-uWave.x * slope.x, 1.0, -uWave.x * slope.y));
  vWorldPos = world;
  vLightClip = uLightViewProj * vec4(world, 1.0);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Fresnel runs from 0.02 looking straight down to 1.0 at a grazing angle, but the reflected colour
// is capped at 0.55, so the water always keeps some of its own. Opacity uses the uncapped value:
// with uWaterParams.y at 0.8, fresnel 0.5 and no fog, alpha is 0.9. Fog also drives alpha toward
// 1, because fully fogged water that stayed see-through would show what lies behind it. The shadow
// strength is scaled by 0.6, so a setting of 0.5 darkens fully shadowed water to 0.7. The draw
// needs blending for alpha to count.
const char* kWaterFragment = GLSL_HEADER GLSL_LIGHTING R"(
uniform vec3 uShallow;
uniform vec3 uDeep;
uniform vec3 uReflect;
uniform vec2 uWaterParams;  // highlight, opacity
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vLightClip;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPos - vWorldPos);
  float facing = clamp(dot(n, v), 0.0, 1.0);
  float fresnel = 0.02 + 0.98 * pow(1.0 - facing, 5.0);
  float shade = ShadowShade(vLightClip, vWorldPos, uShadow.y * 0.6);
  // Deep where we look straight down, lighter toward the distance; a little sun on the wave sides.
  vec3 base = mix(uShallow, uDeep, facing * facing);
  base *= 0.85 + 0.15 * max(dot(n, -uLightDir), 0.0);
  vec3 color = mix(base, uReflect, min(fresnel, 0.55)) * shade;
  // The sun's reflection: a sharp glint on a soft halo.
  vec3 h = normalize(v - uLightDir);
  float nh = max(dot(n, h), 0.0);
  float glint = 2.5 * pow(nh, 500.0) + 0.12 * pow(nh, 60.0);
  color += uLightColor * glint * uWaterParams.x * shade;
  float keep = FogKeep(vWorldPos);
  color = mix(uFogColor, color, keep);
  float alpha = mix(uWaterParams.y, 1.0, max(fresnel, 1.0 - keep));
  fragColor = vec4(ToDisplay(color), alpha);
}
)";

// The normal comes from the quad's two in-plane columns and is turned to the side facing the sun,
// since a flat picture can be seen from both sides; the shadow lookup point is therefore moved
// toward the light either way. Edge-on to the sun the sign is 0 and no offset is applied. Quad
// corners at plus and minus 0.5 become blend weights 0 and 1: with iParams (0.25, 0, 0.5, 1), the
// quad's centre samples (0.375, 0.5). Swapping the two u values mirrors the picture.
const char* kSpriteVertex = GLSL_HEADER GLSL_INSTANCE_PLACEMENT R"(
layout(location = 0) in vec3 aPos;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iParams;  // uv at the lower-left corner, uv at the upper-right corner
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
uniform vec3 uLightDir;
out vec2 vUV;
out vec3 vWorldPos;
out vec4 vLightClip;
flat out vec4 vColor;
void main() {
  vec3 world = Place(aPos);
  vec3 n = normalize(cross(Column(0), Column(1)));
  n *= -sign(dot(n, uLightDir));
  vUV = mix(iParams.xy, iParams.zw, aPos.xy + 0.5);
  vWorldPos = world;
  vColor = iColor;
  vLightClip = uLightViewProj * vec4(world + n * uNormalOffset, 1.0);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Nearly transparent pixels are discarded, so they write neither colour nor depth. The tint
// multiplies the texel in display values, before the conversion to linear. Pictures get no
// directional light, only shadow at half strength: a setting of 0.6 leaves 0.7 of the colour in
// full shadow. The colour is not multiplied by alpha, so the blend function has to do that.
const char* kSpriteFragment = GLSL_HEADER GLSL_LIGHTING R"(
uniform sampler2D uTexture;
in vec2 vUV;
in vec3 vWorldPos;
in vec4 vLightClip;
flat in vec4 vColor;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vUV);
  float alpha = texel.a * vColor.a;
  if (alpha < 0.01) discard;
  vec3 color = ToLinear(texel.rgb * vColor.rgb) * ShadowShade(vLightClip, vWorldPos, uShadow.y * 0.5);
  color = mix(uFogColor, color, FogKeep(vWorldPos));
  fragColor = vec4(ToDisplay(color), alpha);
}
)";

// Each quad is spread along the camera's right and up axes, so it faces the view wherever the
// particle is; iPosSize.w is the full width for corners at plus and minus 0.5. The strip is
// narrowed before the rotation, so it turns as a rigid piece instead of being sheared. vLocal
// comes from the untouched corner and still spans -1 to 1, which the coverage tests in the
// fragment stage rely on. Locations 2 to 4 carry other data here than the placement rows, so the
// attributes need their own setup.
const char* kParticleVertex = GLSL_HEADER R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iPosSize;
layout(location = 3) in vec4 iColor;
layout(location = 4) in vec4 iAngleShape;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vLocal;
out vec3 vWorldPos;
flat out vec4 vColor;
flat out float vShape;
void main() {
  float a = radians(iAngleShape.x);
  vec2 c = aPos.xy;
  if (iAngleShape.y > 0.5 && iAngleShape.y < 1.5) c.y *= 0.55;  // confetti is a strip
  vec2 r = vec2(c.x * cos(a) - c.y * sin(a), c.x * sin(a) + c.y * cos(a));
  vec3 world = iPosSize.xyz + (uCamRight * r.x + uCamUp * r.y) * iPosSize.w;
  vLocal = aPos.xy * 2.0;
  vWorldPos = world;
  vColor = iColor;
  vShape = iAngleShape.y;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Shape 0 is a star, 1 a strip and 2 or more a soft round dot; the strip's range has to agree with
// the vertex stage. Star folds the plane by mirroring until all five points lie on one, so a
// single segment gives the distance, negative inside. Edges fade over a band in quad units: at
// distance 0 the star's coverage is 0.5, and the dot reaches 0.5 at radius 0.775. Particles take
// only fog and colour conversion from the lighting block, with no sun or shadow.
const char* kParticleFragment = GLSL_HEADER GLSL_LIGHTING R"(
in vec2 vLocal;
in vec3 vWorldPos;
flat in vec4 vColor;
flat in float vShape;
out vec4 fragColor;
// Signed distance to a five-pointed star of outer radius r; rf sets how deep the points are cut.
float Star(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
void main() {
  float coverage;
  vec3 color = vColor.rgb;
  if (vShape < 0.5) {
    float d = Star(vLocal, 0.95, 0.55);
    coverage = 1.0 - smoothstep(-0.05, 0.05, d);
    // A bright core and a slightly darker rim keep stars readable on light ground.
    color = mix(color, vec3(1.0), 0.5 * (1.0 - smoothstep(0.0, 0.4, length(vLocal))));
    color *= mix(1.0, 0.72, smoothstep(-0.12, -0.04, d));
  } else if (vShape < 1.5) {
    vec2 q = abs(vLocal) - vec2(0.85);
    coverage = 1.0 - smoothstep(-0.08, 0.08, max(q.x, q.y));
  } else {
    coverage = 1.0 - smoothstep(0.55, 1.0, length(vLocal));
  }
  float alpha = coverage * vColor.a;
  if (alpha < 0.01) discard;
  vec3 lin = mix(uFogColor, ToLinear(color), FogKeep(vWorldPos));
  fragColor = vec4(ToDisplay(lin), alpha);
}
)";

// Smooths the stair steps of geometry edges in the finished 3D image, in display values. A pixel whose
// neighbourhood shows too little contrast is copied. Otherwise the edge through it is found (across the
// steeper luma gradient), followed both ways until its contrast ends, and the pixel is resampled toward
// the other side by how far it lies from the nearer end of the edge: a long shallow step becomes a ramp.
// Detail inside a single pixel (thin lines, specks) is blended with its neighbours by its own contrast.
const char* kEdgeSmoothVertex = GLSL_HEADER R"(
layout(location = 0) in vec3 aPos;
void main() { gl_Position = vec4(aPos.xy, 0.0, 1.0); }
)";

// Border pixels are copied because texelFetch outside the image is undefined. The search samples
// half a pixel across the edge, where linear filtering averages both sides; the result stays near
// middle until the edge ends. For a black pixel beside white, middle is 0.5 and an end is a
// deviation of 0.25. The strides reach 19.5 pixels each way. With ends 2 and 6 pixels away, the
// shift is 0.5 - 2 / 8 = 0.25 pixel, mixing in a quarter of the neighbour; no shift exceeds half a
// pixel.
const char* kEdgeSmoothFragment = GLSL_HEADER R"(
uniform sampler2D uScene;
uniform vec2 uTexel;    // one pixel in uv
uniform float uSmooth;  // 0: copy as drawn
uniform vec2 uOrigin;   // the window pixel of the scene's corner (inside the bars)
out vec4 fragColor;
const int kSearchSteps = 6;
const float kSearchStride[6] = float[6](1.0, 1.5, 2.0, 2.0, 4.0, 8.0);
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float LumaAt(vec2 uv) { return Luma(textureLod(uScene, uv, 0.0).rgb); }
float LumaAt(ivec2 p, ivec2 offset) { return Luma(texelFetch(uScene, p + offset, 0).rgb); }
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy - uOrigin);
  ivec2 last = textureSize(uScene, 0) - 1;
  vec3 centre = texelFetch(uScene, p, 0).rgb;
  if (uSmooth < 0.5 || any(equal(p, ivec2(0))) || any(equal(p, last))) {
    fragColor = vec4(centre, 1.0);
    return;
  }
  float c = Luma(centre);
  float n = LumaAt(p, ivec2(0, 1)), s = LumaAt(p, ivec2(0, -1));
  float e = LumaAt(p, ivec2(1, 0)), w = LumaAt(p, ivec2(-1, 0));
  float lo = min(c, min(min(n, s), min(e, w)));
  float hi = max(c, max(max(n, s), max(e, w)));
  float contrast = hi - lo;
  // Dark edges need less absolute contrast to show steps; flat areas and noise stay untouched.
  if (contrast < max(0.04, hi * 0.15)) {
    fragColor = vec4(centre, 1.0);
    return;
  }
  float ne = LumaAt(p, ivec2(1, 1)), nw = LumaAt(p, ivec2(-1, 1));
  float se = LumaAt(p, ivec2(1, -1)), sw = LumaAt(p, ivec2(-1, -1));
  float acrossRows = 2.0 * abs(n + s - 2.0 * c) + abs(ne + se - 2.0 * e) + abs(nw + sw - 2.0 * w);
  float acrossColumns = 2.0 * abs(e + w - 2.0 * c) + abs(ne + nw - 2.0 * n) + abs(se + sw - 2.0 * s);
  bool horizontal = acrossRows >= acrossColumns;

  // The side of the edge with the larger step, and the luma halfway across it.
  float before = horizontal ? s : w, after = horizontal ? n : e;
  float stepBefore = abs(before - c), stepAfter = abs(after - c);
  float across = horizontal ? uTexel.y : uTexel.x;
  float middle;
  if (stepBefore >= stepAfter) {
    across = -across;
    middle = 0.5 * (before + c);
  } else {
    middle = 0.5 * (after + c);
  }
  float endContrast = 0.25 * max(stepBefore, stepAfter);

  vec2 uv = (vec2(p) + 0.5) * uTexel;
  vec2 onEdge = uv + (horizontal ? vec2(0.0, across * 0.5) : vec2(across * 0.5, 0.0));
  vec2 along = horizontal ? vec2(uTexel.x, 0.0) : vec2(0.0, uTexel.y);
  vec2 back = onEdge - along, ahead = onEdge + along;
  float backDelta = LumaAt(back) - middle, aheadDelta = LumaAt(ahead) - middle;
  bool backEnd = abs(backDelta) >= endContrast, aheadEnd = abs(aheadDelta) >= endContrast;
  for (int i = 0; i < kSearchSteps && !(backEnd && aheadEnd); ++i) {
    if (!backEnd) {
      back -= along * kSearchStride[i];
      backDelta = LumaAt(back) - middle;
      backEnd = abs(backDelta) >= endContrast;
    }
    if (!aheadEnd) {
      ahead += along * kSearchStride[i];
      aheadDelta = LumaAt(ahead) - middle;
      aheadEnd = abs(aheadDelta) >= endContrast;
    }
  }
  float toBack = horizontal ? uv.x - back.x : uv.y - back.y;
  float toAhead = horizontal ? ahead.x - uv.x : ahead.y - uv.y;
  bool backNearer = toBack < toAhead;
  // Only the end where the edge's luma turns the way the centre lies shapes the ramp.
  bool turnsRight = ((backNearer ? backDelta : aheadDelta) < 0.0) != (c < middle);
  float edgeShift = turnsRight ? 0.5 - min(toBack, toAhead) / (toBack + toAhead) : 0.0;

  float neighbourhood = (2.0 * (n + s + e + w) + ne + nw + se + sw) / 12.0;
  float speck = clamp(abs(neighbourhood - c) / contrast, 0.0, 1.0);
  speck = (3.0 - 2.0 * speck) * speck * speck;
  float speckShift = speck * speck * 0.5;

  float shift = max(edgeShift, speckShift) * across;
  vec2 sampleAt = uv + (horizontal ? vec2(0.0, shift) : vec2(shift, 0.0));
  fragColor = vec4(textureLod(uScene, sampleAt, 0.0).rgb, 1.0);
}
)";

}  // namespace

// The strings have internal linkage, so other code reaches them only through these constants.
// Within a pair, each fragment input has to match a vertex output in name, type and flat
// qualifier, or the program does not link; change both strings together.
const Source kMesh{"mesh", kMeshVertex, kMeshFragment};
// Has to be given the same light matrix and instance rows as the mesh program, or shadows would
// fall beside their casters.
const Source kShadow{"shadow", kShadowVertex, kShadowFragment};
const Source kSky{"sky", kSkyVertex, kSkyFragment};
// Takes no instance attributes: each surface is placed by uModel, so surfaces with different
// placements need separate draws.
const Source kWater{"water", kWaterVertex, kWaterFragment};
// uLightDir appears in both stages and becomes one uniform after linking, so a single upload sets
// it for both.
const Source kSprite{"sprite", kSpriteVertex, kSpriteFragment};
const Source kParticle{"particle", kParticleVertex, kParticleFragment};
// The image it samples must not be attached to the framebuffer being drawn into, since reading and
// writing the same texture gives undefined results.
const Source kEdgeSmooth{"edge smoothing", kEdgeSmoothVertex, kEdgeSmoothFragment};

}  // namespace engine::shaders
