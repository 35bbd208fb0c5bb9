// The renderer's GLSL ES 3.00 programs, one set for the desktop, EGL offscreen and
// WebGL 2. Uniforms that materials set are named as the material properties
// ("_SwappableColor", ...), so a property id (Shader::PropertyToID) finds its uniform.
#pragma once

namespace engine::gl {

// Lit surfaces: vertex colours, the car paint properties, the board's lane marks,
// sun and sky light, shadow map with percentage-closer filtering, fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, from the sun (the shadow map).
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Camera-facing particle quads (instanced).
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// UI quads: flat colour, colour images, distance-field shapes, icons and glyphs; built
// with "#define UI_PLAIN", flat quads without a fill only.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
// The upscale of a frame drawn smaller than shown: one triangle over the viewport,
// sampling the drawn part of the resolved frame with its edge clamped.
extern const char* const kUpscaleVertex;
extern const char* const kUpscaleFragment;

}  // namespace engine::gl
