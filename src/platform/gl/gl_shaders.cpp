// Sources of the renderer's GLSL ES 3.00 programs. Colours arrive as authored (sRGB),
// light is added in linear space, and the result is written back in sRGB, so the
// palette shows as chosen where the sun meets a surface square on.
#include "platform/gl/gl_shaders.h"

namespace engine::gl {

// Locations 8 to 11 arrive per instance, or per vertex from the merged static buffers with the
// model matrix held constant, so both layouts must keep these numbers. The properties leave as
// flat values since an object has the same ones at all its vertices. Example for the normals: a
// scale of (2, 1, 1) gives the cofactor diagonal (1, 2, 2), so (1, 1, 0) becomes (1, 2, 0) before
// normalizing and stays square to the stretched surface; the model matrix itself would tilt it the
// wrong way.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
// Per instance: the model matrix and the surface properties of its object.
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;        // _Color
layout(location = 9) in vec4 aSwappable;   // _SwappableColor
layout(location = 10) in vec4 aAlbedoGray; // _Albedo rgb, _GrayscaleIntensity
layout(location = 11) in vec4 aFinish;     // _Smoothness, _Emission
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec4 vShadowPos;
flat out vec4 vTint;
flat out vec4 vSwappable;
flat out vec4 vAlbedoGray;
flat out vec4 vFinish;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  // Normals by the cofactor matrix: the inverse transpose up to the determinant, whose
  // sign keeps mirrored objects' normals outward.
  mat3 m = mat3(aModel);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vec3 n = normalize(cofactor * aNormal) * sign(dot(m[0], cofactor[0]));
  vWorldPos = world.xyz;
  vNormal = n;
  vColor = aColor;
  vUV = aUV;
  vTint = aTint;
  vSwappable = aSwappable;
  vAlbedoGray = aAlbedoGray;
  vFinish = aFinish;
  // Pushed out along the normal by about a shadow texel: no acne on lit faces.
  vShadowPos = uLightViewProj * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
  gl_Position = uViewProj * world;
}
)";

// The paint colour goes in first, then tint, lane marks, added shine and greying, all on sRGB
// values; only then is the result made linear for lighting. An opaque vertex with alpha 0.25 takes
// 75% of the swappable paint. The wrap lets light reach past the terminator: a dot product of 0
// still gives 0.25 / 1.25 = 0.2, and -0.25 gives 0. Points outside the shadow map count as lit.
// Emission replaces the lit colour before fog, so glowing surfaces fade with distance too: linear
// fog from 10 to 30 keeps half at 20.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec4 vShadowPos;
// The object's properties, per instance.
flat in vec4 vTint;             // _Color
flat in vec4 vSwappable;        // _SwappableColor: paint of the vertices whose colour alpha is below 1
flat in vec4 vAlbedoGray;       // _Albedo (shine added on top, the white flash of a car), _GrayscaleIntensity
flat in vec4 vFinish;           // _Smoothness (0 matte .. 1 glossy), _Emission (0 lit .. 1 its own colour)

// The board's properties (defaults are set before every batch).
uniform vec4 _Tiling;           // lane-mark repeats of the board pattern
uniform float _BlendCoef;       // 1: the board pattern fades to plain asphalt
uniform vec4 _MarkColor;        // the lane marks

uniform int uSurface;           // 0 lit, 1 board with lane marks
uniform bool uTransparent;
uniform bool uReceiveShadows;
uniform vec3 uCameraPos;
uniform vec3 uToSun;
uniform vec3 uSunColor;         // linear, times intensity
uniform vec3 uSkyAmbient;       // linear
uniform vec3 uGroundAmbient;    // linear
uniform vec4 uFogColor;         // linear
uniform vec4 uFog;              // mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end
uniform vec4 uShadow;           // on, fade start, fade end, texel size
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toSrgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

// 3 x 3 taps of the hardware's bilinear comparison: a soft edge of about 4 texels.
float sunVisibility() {
  if (uShadow.x < 0.5 || !uReceiveShadows) return 1.0;
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float lit = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadow.w * 1.25, p.z));
  lit /= 9.0;
  float distanceToCamera = length(vWorldPos - uCameraPos);
  float fade = clamp((distanceToCamera - uShadow.y) / max(uShadow.z - uShadow.y, 1e-3), 0.0, 1.0);
  return mix(lit, 1.0, fade);
}

// Thin lane marks on the cell borders: the bay lines along z full, the lines across
// fainter, softened where they get thinner than a pixel.
vec3 laneMarks(vec3 base) {
  vec2 cell = vWorldPos.xz;
  vec2 edge = abs(fract(cell + 0.5) - 0.5);  // 0 on a cell border
  vec2 pixel = fwidth(cell);
  vec2 width = vec2(0.022) + pixel * 0.5;
  vec2 line = 1.0 - smoothstep(width, width + pixel, edge);
  float mark = max(line.x * 0.75, line.y * 0.5) * (1.0 - clamp(_BlendCoef, 0.0, 1.0));
  return mix(base, _MarkColor.rgb, mark);
}

void main() {
  vec3 base = vColor.rgb;
  float alpha = vTint.a;
  if (uTransparent) alpha *= vColor.a;
  else base *= mix(vSwappable.rgb, vec3(1.0), vColor.a);
  base *= vTint.rgb;
  if (uSurface == 1) base = laneMarks(base);
  base = clamp(base + vAlbedoGray.rgb, 0.0, 1.0);
  float gray = dot(base, vec3(0.299, 0.587, 0.114));
  base = mix(base, vec3(gray * 0.9 + 0.08), clamp(vAlbedoGray.w, 0.0, 1.0));

  vec3 albedo = toLinear(base);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float wrap = 0.25;
  float diffuse = clamp((dot(n, uToSun) + wrap) / (1.0 + wrap), 0.0, 1.0);
  float sun = sunVisibility();
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uCameraPos - vWorldPos);
  vec3 halfway = normalize(uToSun + toEye);
  float gloss = clamp(vFinish.x, 0.0, 1.0);
  float specular = pow(max(dot(n, halfway), 0.0), mix(8.0, 128.0, gloss)) * gloss * 0.6;
  vec3 color = albedo * (ambient + uSunColor * diffuse * sun) + uSunColor * specular * sun;
  color = mix(color, albedo, clamp(vFinish.y, 0.0, 1.0));

  if (uFog.x > 0.5) {
    float d = length(vWorldPos - uCameraPos);
    float keep;
    if (uFog.x < 1.5) keep = clamp((uFog.w - d) / max(uFog.w - uFog.z, 1e-3), 0.0, 1.0);
    else if (uFog.x < 2.5) keep = exp(-uFog.y * d);
    else keep = exp(-(uFog.y * d) * (uFog.y * d));
    color = mix(uFogColor.rgb, color, keep);
  }
  fragColor = vec4(toSrgb(color), alpha);
}
)";

// Reads just the position and model matrix, at the same locations as the lit program, so the same
// vertex arrays can feed both passes. Its uLightViewProj must be the matrix the lit vertex shader
// uses for its lookup, or shadows land beside their casters. The push along the normal is left to
// that lookup; here the stored depth is the true surface plus the polygon offset that
// GlShadowMap::Begin turns on.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;  // per instance
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (aModel * vec4(aPosition, 1.0)); }
)";

// The shadow framebuffer has no colour attachment and its draw buffer is GL_NONE, so there is
// nothing to write: the rasteriser stores the depth by itself. The empty main is still needed
// because an ES 3.0 program does not link without a fragment shader. Nothing is discarded, so
// whatever is drawn in this pass casts a full shadow whatever its colour alpha.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Spans each quad in world space along the camera's right and up axes, so it faces the camera
// without a matrix per particle. The axes must be unit length for the size to be in world units:
// with size 2, corner (1, 1) lies one unit right and one unit up of the centre. The corner is
// passed on unscaled, so the fragment shader finds the same radius 1 at the edge of the inscribed
// circle for any size.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;      // -1..1
layout(location = 1) in vec4 aCenterSize;  // world centre, size (diameter)
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 world = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (aCenterSize.w * 0.5);
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// All three looks are computed from the distance to the centre, without a texture. A soft puff
// falls off as (1 - r) to the power 1.4, about 0.38 halfway out. A sparkle takes the larger of a
// cross along the axes, which thins towards the rim, and a round core of radius 0.45. A disc is
// solid to 0.85 and gone at 1. Each reaches zero by r = 1, so the quad's corners, where r goes up
// to 1.41, are discarded and the square never shows.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
uniform int uLook;  // 0 soft puff, 1 sparkle, 2 flat disc
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a;
  if (uLook == 1) {
    vec2 q = abs(vCorner);
    float rays = max(1.0 - smoothstep(0.0, 0.16, q.x) , 1.0 - smoothstep(0.0, 0.16, q.y)) * (1.0 - r);
    a = max(rays, 1.0 - smoothstep(0.0, 0.45, r));
  } else if (uLook == 2) {
    a = 1.0 - smoothstep(0.85, 1.0, r);
  } else {
    a = pow(clamp(1.0 - r, 0.0, 1.0), 1.4);
  }
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Positions come already in clip space, so no matrix is applied. The mode and the fill settings
// are interpolated like the rest, so a quad must carry the same values at all its vertices; the
// fragment shader rounds mode and origin back to whole numbers. UI_SAMPLES has to be defined for
// both stages or neither, since it adds attribute 5 here and the input that the fragment shader's
// covered() reads. Any define must follow the #version line, which GLSL ES wants first.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec4 aPosition;  // clip space
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;    // mode, softness, local x, local y (0..1 of the rectangle)
                                         // mode: 0 flat, 1 colour texture, 2 distance field, 3 coverage
layout(location = 4) in vec4 aFill;      // method, amount, origin, clockwise
out vec2 vUV;
out vec4 vColor;
out vec4 vParams;
out vec4 vFill;
#ifdef UI_SAMPLES
layout(location = 5) in vec4 aRect;      // the quad in screen pixels (see the fragment shader)
flat out vec4 vRect;
#endif
void main() {
  vUV = aUV;
  vColor = aColor;
  vParams = aParams;
  vFill = aFill;
  gl_Position = aPosition;
#ifdef UI_SAMPLES
  vRect = aRect;
#endif
}
)";

// Radial example: a quarter fill from origin 0, clockwise, amount 0.5, starts upwards from the
// bottom left and cuts beyond 45 degrees; (0.2, 0.8) lies at 14 degrees and stays, (0.9, 0.1) at
// 84 is cut. Coverage example: with a left edge at 10.5, two of pixel 10's four samples are
// inside, giving 0.5. The test includes the left and bottom edges but not the right and top, so
// quads that meet never both claim a sample. In distance fields 0.5 is the outline, and the
// softness widens the ramp around it.
const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUV;
in vec4 vColor;
in vec4 vParams;
in vec4 vFill;
uniform sampler2D uTexture;
out vec4 fragColor;

const float PI = 3.14159265;

#ifdef UI_SAMPLES
// Drawn into single samples (a frame whose scene the covers hide) as four samples a pixel
// would have drawn it: the quad comes half a pixel larger, its values carried on beyond
// its edges, and each pixel is covered in the share of its four sample positions that
// lie inside the quad's own rectangle (left, bottom, right, top in screen pixels; far
// away on the sides it shares with a neighbour, such as a nine-slice's inner ones).
flat in vec4 vRect;
uniform vec2 uScale;  // viewport pixels per screen pixel
const vec2 kSamples[4] = vec2[4](vec2(0.375, 0.125), vec2(0.875, 0.375), vec2(0.125, 0.625), vec2(0.625, 0.875));
float covered() {
  vec4 rect = vRect * uScale.xyxy;
  vec2 corner = floor(gl_FragCoord.xy);
  float n = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 p = corner + kSamples[i];
    n += p.x >= rect.x && p.x < rect.z && p.y >= rect.y && p.y < rect.w ? 1.0 : 0.0;
  }
  return n * 0.25;
}
#else
float covered() { return 1.0; }
#endif

// Filled images, in the rectangle's 0..1 space: method -1 none, 0 horizontal,
// 1 vertical, 2, 3, 4 radial over a quarter, half or full turn; what lies beyond the
// amount is cut away.
bool outsideFill(vec2 p) {
  float method = vFill.x;
  if (method < -0.5) return false;
  int origin = int(vFill.z + 0.5);
  if (method < 0.5) return origin == 0 ? p.x > vFill.y : p.x < 1.0 - vFill.y;
  if (method < 1.5) return origin == 0 ? p.y > vFill.y : p.y < 1.0 - vFill.y;
  bool clockwise = vFill.w > 0.5;
  vec2 pivot;
  vec2 start;
  float sweep;
  if (method < 2.5) {         // quarter: pivot in a corner (bottom left, top left, top right, bottom right)
    vec2 corners[4] = vec2[4](vec2(0.0, 0.0), vec2(0.0, 1.0), vec2(1.0, 1.0), vec2(1.0, 0.0));
    pivot = corners[origin];
    vec2 toCentre = vec2(0.5) - pivot;
    start = clockwise ? vec2(0.0, sign(toCentre.y)) : vec2(sign(toCentre.x), 0.0);
    sweep = 0.5 * PI;
  } else if (method < 3.5) {  // half: pivot at the middle of an edge (bottom, left, top, right)
    vec2 mids[4] = vec2[4](vec2(0.5, 0.0), vec2(0.0, 0.5), vec2(0.5, 1.0), vec2(1.0, 0.5));
    pivot = mids[origin];
    vec2 inward = normalize(vec2(0.5) - pivot);
    vec2 side = vec2(-inward.y, inward.x);
    start = clockwise ? side : -side;
    sweep = PI;
  } else {                    // full: from the centre, starting towards an edge
    vec2 dirs[4] = vec2[4](vec2(0.0, -1.0), vec2(-1.0, 0.0), vec2(0.0, 1.0), vec2(1.0, 0.0));
    pivot = vec2(0.5);
    start = dirs[origin];
    sweep = 2.0 * PI;
  }
  vec2 d = p - pivot;
  if (dot(d, d) < 1e-10) return vFill.y <= 0.0;
  float angle = atan(start.x * d.y - start.y * d.x, dot(start, d));  // counter-clockwise from start
  if (clockwise) angle = -angle;
  if (angle < 0.0) angle += 2.0 * PI;
  return angle > sweep * vFill.y;
}

#ifdef UI_PLAIN
// Flat quads without a fill (backdrops, dims, panels): the general path below for mode 0
// exactly. A software rasteriser runs every branch of the general program for every
// pixel, texture reads included, so quads that need none are drawn with this one.
void main() {
  if (vColor.a <= 0.002) discard;
#ifdef UI_SAMPLES
  float share = covered();
  if (share <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * share);
#else
  fragColor = vColor;
#endif
}
#else
void main() {
  if (outsideFill(vParams.zw)) discard;
  int mode = int(vParams.x + 0.5);
  vec4 color = vColor;
  if (mode == 1) {
    color *= texture(uTexture, vUV);
  } else if (mode == 2) {
    // At small sizes a stroke thinner than a pixel (the bar of an H at 9 px) falls
    // between the centres of single samples and drops out: four samples across the pixel
    // catch it, and the centre's own coverage keeps strokes it hits as solid as before.
    float d = texture(uTexture, vUV).r;
    float w = max(fwidth(d) * 0.7, 1e-4) + vParams.y;
    vec2 dx = dFdx(vUV) * 0.25, dy = dFdy(vUV) * 0.25;
    float a = smoothstep(0.5 - w, 0.5 + w, texture(uTexture, vUV + dx + dy).r) +
              smoothstep(0.5 - w, 0.5 + w, texture(uTexture, vUV + dx - dy).r) +
              smoothstep(0.5 - w, 0.5 + w, texture(uTexture, vUV - dx + dy).r) +
              smoothstep(0.5 - w, 0.5 + w, texture(uTexture, vUV - dx - dy).r);
    color.a *= max(smoothstep(0.5 - w, 0.5 + w, d), a * 0.25);
  } else if (mode == 3) {
    color.a *= texture(uTexture, vUV).r;
  }
  if (color.a <= 0.002) discard;
#ifdef UI_SAMPLES
  float share = covered();
  if (share <= 0.0) discard;
  color.a *= share;
#endif
  fragColor = color;
}
#endif
)";

// Builds its corners from gl_VertexID alone, so it needs no vertex buffer, but the draw must be
// three vertices starting at 0. The long side runs through (1, 1), so the whole clip square is
// inside and the overhang is clipped away. One triangle also has no diagonal seam across the
// picture, as two would.
const char* const kUpscaleVertex = R"(#version 300 es
void main() {
  // (-1,-1), (3,-1), (-1,3): a triangle that covers the viewport.
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// The drawn part can be smaller than its buffer, so uPart works in texels of the part and uTexel
// turns them into coordinates of the whole buffer. Example: 1280 drawn for 1920 shown gives a
// factor of 2/3; the first pixel centre, 0.5, maps to 0.33 and is held at 0.5, the last, 1919.5,
// maps to 1279.67 and is held at 1279.5. Without the clamp the linear filter would blend in texels
// from outside the part along its edges.
const char* const kUpscaleFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uFrame;
uniform vec4 uPart;   // drawn per shown pixel (x, y), the drawn part's size in texels (z, w)
uniform vec2 uTexel;  // one texel of the frame's buffer
out vec4 fragColor;
void main() {
  // A shown pixel's centre maps into the drawn part as a stretching blit would; kept half
  // a texel inside it, the filter never reads the buffer beyond the part.
  vec2 at = clamp(gl_FragCoord.xy * uPart.xy, vec2(0.5), uPart.zw - 0.5);
  fragColor = texture(uFrame, at * uTexel);
}
)";

}  // namespace engine::gl
