// UI quads: images and glyphs turned into vertices in clip space, batched by texture.
#include "platform/gl/gl_ui_renderer.h"

#include <algorithm>

#include "platform/builtin_sprites.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/gl/gl_shaders.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/transform.h"
#include "platform/ui_atlas_painter.h"

namespace engine::gl {

namespace {

// Shader modes (see the UI fragment shader).
constexpr int kFlat = 0, kColorTexture = 1, kField = 2, kCoverage = 3;

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Corners (bottom left, top left, top right, bottom right) of a rectangle whose sides run
// along the screen's axes.
bool Upright(const Vector3* c) { return c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y; }

// Needs a current context and leaves the new texture bound. Any format other than GL_RED is stored
// as RGBA8.
GLuint MakeTexture(int width, int height, GLenum format, const std::uint8_t* pixels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are tightly packed. With GL's default alignment of 4, a one-byte-per-pixel image whose
  // width is not a multiple of 4 would be read skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
  glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace

// Must run while the GL context is still current. A renderer whose Init failed or never ran has
// zero names here, which are skipped.
GlUiRenderer::~GlUiRenderer() {
  for (auto& [name, atlas] : atlases_) glDeleteTextures(1, &atlas.texture);
  if (vertexArray_ != 0) glDeleteVertexArrays(1, &vertexArray_);
  if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_ != 0) glDeleteBuffers(1, &indexBuffer_);
}

// Returns false before any texture or buffer is made if either program fails to build. Otherwise
// it uploads the two built-in atlases, from the caller's pixels or, when given null, from pixels
// fetched here.
bool GlUiRenderer::Init(const PaintedAtlases* atlases) {
  if (!program_.Build("ui", kUiVertex, kUiFragment) || !plain_.Build("ui plain", kUiVertex, kUiFragment, "#define UI_PLAIN\n"))
    return false;
  program_.Use();
  glUniform1i(program_.Location("uTexture"), 0);

  // Stays empty when the caller brings pixels, so the built-in ones are fetched only if needed. It
  // is a named local because painted may refer to it until both uploads below are done.
  const PaintedAtlases read = atlases != nullptr ? PaintedAtlases{} : BuiltinAtlases();
  const PaintedAtlases& painted = atlases != nullptr ? *atlases : read;
  const int size = BuiltinSprites::kAtlasSize;
  atlases_[BuiltinSprites::kAtlas] = {MakeTexture(size, size, GL_RED, painted.field.data()), size, size, kField};
  atlases_[BuiltinSprites::kColorAtlas] = {MakeTexture(size, size, GL_RGBA, painted.color.data()), size, size, kColorTexture};

  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The vertex array records this index buffer binding, so Draw only has to bind the vertex array.
  // The attribute pointers below likewise capture the vertex buffer bound at the time they are
  // set.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  constexpr GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  // Each pointer reads its count of components in one stretch from the named field, so the order
  // of Vertex's fields is part of this layout and must change together with it and the shaders.
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  // Normalized: the bytes 0 to 255 reach the shader as 0.0 to 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, mode)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, fillMethod)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, rect)));
  glBindVertexArray(0);
  vertices_.reserve(4096);
  runs_.reserve(64);
  items_.reserve(256);
  return true;
}

// Replaces an atlas at once and drops any source still waiting under the name, which could
// otherwise no longer matter but would be kept alive. The pixels are uploaded before returning, as
// four bytes each.
void GlUiRenderer::SetAtlas(std::string_view name, int width, int height, const std::uint8_t* rgba) {
  sources_.erase(std::string(name));
  Atlas& atlas = atlases_[std::string(name)];
  if (atlas.texture != 0) glDeleteTextures(1, &atlas.texture);
  atlas = {MakeTexture(width, height, GL_RGBA, rgba), width, height, kColorTexture};
  // Cached styles hold a copy of the atlas's mode, or no atlas at all if the name was unknown when
  // they were made. Without this such sprites would stay flat.
  styles_.clear();
}

// Registers pixels to be produced later: FindAtlas runs the source the first time a sprite needs
// the atlas. A texture already held under the name is freed, so the new source takes its place.
void GlUiRenderer::SetAtlasSource(std::string_view name, std::function<AtlasPixels()> source) {
  const std::string key(name);
  if (auto atlas = atlases_.find(key); atlas != atlases_.end()) {
    glDeleteTextures(1, &atlas->second.texture);
    atlases_.erase(atlas);
  }
  sources_[key] = std::move(source);
  // Styles point into atlases_, and the erase above leaves such pointers dangling, so they have to
  // go before the next StyleOf.
  styles_.clear();
}

// Gives the ready atlas, or runs its waiting source and uploads the result. Null means the name is
// unknown or the source gave no usable pixels.
const GlUiRenderer::Atlas* GlUiRenderer::FindAtlas(const std::string& name) {
  if (auto atlas = atlases_.find(name); atlas != atlases_.end()) return &atlas->second;
  const auto source = sources_.find(name);
  if (source == sources_.end()) return nullptr;
  // Taken out of the map before it runs, so a source is used once: if it fails, later lookups find
  // neither atlas nor source and return null without trying again.
  const std::function<AtlasPixels()> paint = std::move(source->second);
  sources_.erase(source);
  const AtlasPixels pixels = paint();
  if (pixels.rgba == nullptr || pixels.width <= 0 || pixels.height <= 0) return nullptr;
  // Element addresses of the map stay valid as it grows: styles keep pointing at it.
  Atlas& atlas = atlases_[name];
  atlas = {MakeTexture(pixels.width, pixels.height, GL_RGBA, pixels.rgba), pixels.width, pixels.height, kColorTexture};
  return &atlas;
}

// Looks up how a sprite is drawn, cached by its address and worked out again when its atlas name
// differs from the cached one. A null sprite, or one without an atlas, gets a style with a null
// atlas, which callers must check before using it.
const GlUiRenderer::Style& GlUiRenderer::StyleOf(const Sprite* sprite) {
  static const Style flat;
  if (sprite == nullptr) return flat;
  // Sprites::Add may have changed a sprite in place.
  if (auto it = styles_.find(sprite); it != styles_.end() && it->second.atlasName == sprite->atlas) return it->second;
  Style style;
  style.atlasName = sprite->atlas;
  if (const Atlas* atlas = FindAtlas(sprite->atlas)) {
    style.atlas = atlas;
    style.mode = atlas->mode;
    const BuiltinSprite* builtin = BuiltinSprites::Find(sprite->name);
    if (builtin != nullptr && builtin->kind == BuiltinSpriteKind::Shadow) style.mode = kCoverage;
    if (builtin != nullptr && builtin->dropShadow) {
      // The shadow is paired by name: a sprite called "panel" looks for "panel_shadow". If there
      // is none, style.shadow stays unset and AddImage draws no shadow.
      const BuiltinSprite* shadow = BuiltinSprites::Find(std::string(builtin->name) + "_shadow");
      if (shadow != nullptr) {
        style.shadow = Sprites::Find(shadow->name);
        style.shadowBlur = shadow->blur;
      }
    }
  } else if (std::find(reportedAtlases_.begin(), reportedAtlases_.end(), sprite->atlas) == reportedAtlases_.end()) {
    // Kept apart from styles_, so clearing the styles does not repeat the warning for the same
    // atlas.
    reportedAtlases_.push_back(sprite->atlas);
    Log::Warning("[Renderer]: no pixels for the sprite atlas \"" + sprite->atlas + "\"; its sprites are drawn flat");
  }
  Style& stored = styles_[sprite];
  stored = std::move(style);
  return stored;
}

// Overlay points are in screen units from the bottom left: on a screen 1920 wide, x = 480 gives
// 480 / 1920 * 2 - 1 = -0.5. World points keep the w of the projection, so the GPU does the
// perspective divide.
Vector4 GlUiRenderer::ToClip(const Vector3& p, bool world) const {
  if (world) return worldViewProj_ * Vector4(p, 1.0f);
  return {p.x / screenWidth_ * 2.0f - 1.0f, p.y / screenHeight_ * 2.0f - 1.0f, 0.0f, 1.0f};
}

// Queues one quad as four vertices and counts it in the last run, or opens a new one. Only the
// last run is ever extended, so quads keep their drawing order, which blending depends on. The
// outer bits name the sides that may be widened and clipped for single samples.
void GlUiRenderer::AddQuad(const Vector3 (&corner)[4], const Vector2 (&uv)[4], const Vector2 (&local)[4],
                           const Color& color, GLuint texture, int mode, float softness, const Fill& fill, bool world,
                           unsigned outer) {
  // Single samples: an upright overlay quad (corners bottom left, top left, top right,
  // bottom right) reaches a pixel further out on its own sides, its texture and local
  // places carried on at the same rate, so every pixel that four samples would touch is
  // drawn; the shader covers it by its samples inside the rectangle.
  constexpr float kOpen = 1e9f, kReach = 1.0f;
  // Limits this far out clip nothing; only the outer sides of a widened quad get real ones below.
  float rect[4] = {-kOpen, -kOpen, kOpen, kOpen};
  Vector3 at[4] = {corner[0], corner[1], corner[2], corner[3]};
  Vector2 uvAt[4] = {uv[0], uv[1], uv[2], uv[3]}, localAt[4] = {local[0], local[1], local[2], local[3]};
  const float width = corner[3].x - corner[0].x, height = corner[1].y - corner[0].y;
  // The positive sizes keep mirrored and empty quads out of the widening and guard the divisions
  // by width and height.
  if (singleSamples_ && !world && Upright(corner) && width > 0.0f && height > 0.0f) {
    if ((outer & kLeft) != 0) rect[0] = corner[0].x;
    if ((outer & kBottom) != 0) rect[1] = corner[0].y;
    if ((outer & kRight) != 0) rect[2] = corner[3].x;
    if ((outer & kTop) != 0) rect[3] = corner[1].y;
    const float left = (outer & kLeft) != 0 ? kReach : 0.0f, right = (outer & kRight) != 0 ? kReach : 0.0f;
    const float down = (outer & kBottom) != 0 ? kReach : 0.0f, up = (outer & kTop) != 0 ? kReach : 0.0f;
    const float dx[4] = {-left, -left, right, right}, dy[4] = {-down, up, up, -down};
    for (int i = 0; i < 4; ++i) {
      at[i] += Vector3(dx[i], dy[i], 0.0f);
      // Extends the texture at its own rate: for a quad 100 wide with u from 0 to 0.5, a left
      // corner moved by -1 gets u = 0.5 * (-1 / 100) = -0.005, so the picture itself does not
      // stretch.
      uvAt[i] += (uv[3] - uv[0]) * (dx[i] / width) + (uv[1] - uv[0]) * (dy[i] / height);
      localAt[i] += (local[3] - local[0]) * (dx[i] / width) + (local[1] - local[0]) * (dy[i] / height);
    }
  }
  // Flat quads without a fill are runs of the plain program; other flat quads need no
  // texture and join whatever run of the general program is open.
  const bool plain = mode == kFlat && fill.method < -0.5f;
  const Run* open = runs_.empty() ? nullptr : &runs_.back();
  // A run is one draw call, so it ends when the space, the program or the texture changes. Texture
  // 0 means that no quad of the run has needed a texture yet.
  if (open == nullptr || open->world != world || open->plain != plain ||
      (mode != kFlat && open->texture != texture && open->texture != 0)) {
    runs_.push_back({mode == kFlat ? 0u : texture, static_cast<int>(vertices_.size() / 4), 0, world, plain});
  } else if (open->texture == 0 && mode != kFlat) {
    // A run begun by filled flat quads takes the first texture that comes along. A flat filled
    // quad, then a glyph, then a sprite from another atlas thus make two runs, not three.
    runs_.back().texture = texture;
  }
  ++runs_.back().quadCount;
  for (int i = 0; i < 4; ++i) {
    const Vector4 clip = ToClip(at[i], world);
    Vertex v{};
    v.x = clip.x, v.y = clip.y, v.z = clip.z, v.w = clip.w;
    v.u = uvAt[i].x, v.v = uvAt[i].y;
    v.rgba[0] = Channel(color.r), v.rgba[1] = Channel(color.g), v.rgba[2] = Channel(color.b), v.rgba[3] = Channel(color.a);
    v.mode = static_cast<float>(mode);
    v.softness = softness;
    v.localX = localAt[i].x, v.localY = localAt[i].y;
    v.fillMethod = fill.method, v.fillAmount = fill.amount, v.fillOrigin = fill.origin, v.fillClockwise = fill.clockwise;
    // The same limits go on all four corners, so they stay constant when interpolated across the
    // quad.
    std::copy_n(rect, 4, v.rect);
    vertices_.push_back(v);
  }
}

// Draws a sprite over a patch as one quad, or as up to nine when sliced. Positions are worked out
// as fractions from 0 to 1 of the patch's two sides, so rotated and world-space patches need no
// special case. The style must have an atlas, since its size and texture are read unchecked.
void GlUiRenderer::AddSprite(const Patch& patch, const Sprite& sprite, const Style& style, const Color& color,
                             const Fill& fill, bool sliced, bool preserveAspect, bool world) {
  const Vector2 size = patch.size;
  const auto at = [&](float s, float t) { return patch.origin + patch.across * s + patch.up * t; };
  const float aw = static_cast<float>(style.atlas->width), ah = static_cast<float>(style.atlas->height);
  const Rect& r = sprite.rect;
  float s0 = 0.0f, s1 = 1.0f, t0 = 0.0f, t1 = 1.0f;
  if (preserveAspect && !sliced && r.height > 0.0f && size.x > 0.0f && size.y > 0.0f) {
    // Fits the sprite inside the rectangle, centred. A 200 by 100 sprite in a square has aspect 2
    // against 1, so h = 0.5 and it fills t from 0.25 to 0.75 at full width.
    const float spriteAspect = r.width / r.height, rectAspect = size.x / size.y;
    if (spriteAspect > rectAspect) {
      const float h = rectAspect / spriteAspect;
      t0 = (1.0f - h) * 0.5f, t1 = t0 + h;
    } else {
      const float w = spriteAspect / rectAspect;
      s0 = (1.0f - w) * 0.5f, s1 = s0 + w;
    }
  }
  // Nine-slice: borders keep their size in canvas units (shrunk together when the
  // rectangle is smaller than both); other images are one patch.
  float xs[4] = {s0, s0, s1, s1}, ys[4] = {t0, t0, t1, t1};
  float us[4] = {r.xMin(), r.xMin(), r.xMax(), r.xMax()}, vs[4] = {r.yMin(), r.yMin(), r.yMax(), r.yMax()};
  int patches = 1;
  const Vector4& b = sprite.border;  // left, bottom, right, top
  if (sliced && (b.x + b.y + b.z + b.w) > 0.0f && size.x > 0.0f && size.y > 0.0f) {
    // With borders of 30 and 30 in a width of 120, fx is 1 and the cuts fall at 0.25 and 0.75. In
    // a width of 40, fx is 40 / 60 and both cuts meet at 0.5, leaving no middle. The tiny minimum
    // avoids dividing by zero when an axis has no borders.
    const float fx = std::min(1.0f, size.x / std::max(b.x + b.z, 1e-6f));
    const float fy = std::min(1.0f, size.y / std::max(b.y + b.w, 1e-6f));
    xs[1] = b.x * fx / size.x, xs[2] = 1.0f - b.z * fx / size.x;
    ys[1] = b.y * fy / size.y, ys[2] = 1.0f - b.w * fy / size.y;
    // The texture cuts are not scaled by fx or fy: shrunken borders still show all of their
    // texels, only smaller.
    us[1] = r.xMin() + b.x, us[2] = r.xMax() - b.z;
    vs[1] = r.yMin() + b.y, vs[2] = r.yMax() - b.w;
    patches = 3;
  }
  for (int py = 0; py < patches; ++py) {
    for (int px = 0; px < patches; ++px) {
      // A single patch spans entry 0 to entry 3 directly; the entries between are used only by the
      // nine-slice.
      const int x0 = patches == 1 ? 0 : px, x1 = patches == 1 ? 3 : px + 1;
      const int y0 = patches == 1 ? 0 : py, y1 = patches == 1 ? 3 : py + 1;
      // Skips columns and rows without extent, such as the middle of a shrunken nine-slice. It
      // also ensures that s1 - s0 and t1 - t0 are not zero when local divides by them.
      if (xs[x1] <= xs[x0] || ys[y1] <= ys[y0]) continue;
      const Vector3 corners[4] = {at(xs[x0], ys[y0]), at(xs[x0], ys[y1]), at(xs[x1], ys[y1]), at(xs[x1], ys[y0])};
      const Vector2 uv[4] = {{us[x0] / aw, vs[y0] / ah}, {us[x0] / aw, vs[y1] / ah}, {us[x1] / aw, vs[y1] / ah},
                             {us[x1] / aw, vs[y0] / ah}};
      // Local places run from 0 to 1 over the whole drawn image, not over each patch, so a fill is
      // measured across all patches together.
      const auto local = [&](float s, float t) { return Vector2((s - s0) / (s1 - s0), (t - t0) / (t1 - t0)); };
      const Vector2 locals[4] = {local(xs[x0], ys[y0]), local(xs[x0], ys[y1]), local(xs[x1], ys[y1]),
                                 local(xs[x1], ys[y0])};
      // Only sides on the image's outline may be widened. If inner seams grew too, neighbouring
      // patches would overlap and translucent colours would be blended twice there.
      const unsigned outer = (px == 0 ? kLeft : 0u) | (py == 0 ? kBottom : 0u) | (px == patches - 1 ? kRight : 0u) |
                             (py == patches - 1 ? kTop : 0u);
      AddQuad(corners, uv, locals, color, style.atlas->texture, style.mode, 0.0f, fill, world, outer);
    }
  }
}

// Turns an image into a flat quad or a textured sprite, queuing its drop shadow first so that it
// lies underneath.
void GlUiRenderer::AddImage(const UIDrawItem& item, const Image& image, bool world) {
  const Vector3* c = item.corners;  // bottom left, top left, top right, bottom right
  const RectTransform* rt = image.rectTransform();
  // The sides come from the corners as vectors, while the size is in canvas units. The nine-slice
  // and the shadow need both, to turn border and blur lengths into positions.
  Patch patch{c[0], c[3] - c[0], c[1] - c[0], rt != nullptr ? rt->rect().size() : Vector2(1.0f)};

  Fill fill;
  if (image.type == Image::Type::Filled) {
    fill.method = static_cast<float>(static_cast<int>(image.fillMethod));
    fill.amount = image.fillAmount();
    fill.origin = static_cast<float>(image.fillOrigin);
    fill.clockwise = image.fillClockwise ? 1.0f : 0.0f;
    // Leaves before anything is queued, so an image filled to nothing has no drop shadow either.
    if (fill.amount <= 0.0f) return;
  }

  const Sprite* sprite = image.sprite();
  const Style& style = StyleOf(sprite);
  if (style.atlas == nullptr) {  // a flat rectangle of the colour
    const Vector3 corners[4] = {c[0], c[1], c[2], c[3]};
    const Vector2 uv[4] = {};
    const Vector2 local[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    AddQuad(corners, uv, local, item.color, 0, kFlat, 0.0f, fill, world);
    return;
  }
  const bool sliced = image.type == Image::Type::Sliced || image.type == Image::Type::Tiled;
  if (style.shadow != nullptr && patch.size.x > 0.0f && patch.size.y > 0.0f) {
    // The drop shadow: the shadow sprite's blur beyond the rectangle, a little lower.
    const float blur = style.shadowBlur, drop = std::min(patch.size.y * 0.08f, 12.0f);
    // Steps for one canvas unit along each side. For a 200 by 100 image with blur 20, drop is
    // min(8, 12) = 8: the shadow starts 20 to the left and 28 below, measures 240 by 140, and so
    // reaches only 12 above the top.
    const Vector3 perX = patch.across / patch.size.x, perY = patch.up / patch.size.y;
    const Patch under{patch.origin - perX * blur - perY * (blur + drop), patch.across + perX * (2.0f * blur),
                      patch.up + perY * (2.0f * blur), patch.size + Vector2(2.0f * blur)};
    // The shadow sprite is read from the image's own atlas, so both must be packed in the same
    // one.
    const Style shadowStyle{{}, style.atlas, kCoverage};
    // The shadow gets an empty Fill, so it is drawn whole even under a partly filled image, and
    // its alpha follows the image's so that both fade together.
    AddSprite(under, *style.shadow, shadowStyle, Color(0.0f, 0.0f, 0.0f, 0.32f * item.color.a), Fill{}, sliced, false, world);
  }
  AddSprite(patch, *sprite, style, item.color, fill, sliced, image.preserveAspect, world);
}

// Lays the text out and queues one quad per visible glyph, twice when it has a shadow. lines_ and
// placements_ are scratch, overwritten by the next text.
void GlUiRenderer::AddText(const UIDrawItem& item, const Text& text, bool world) {
  if (text.text().empty()) return;
  text.Layout(lines_, &placements_);
  const Font& font = text.activeFont();
  if (!font.hasGlyphs()) return;
  const float size = static_cast<float>(text.fontSize());
  const Matrix4x4 toWorld = text.transform()->localToWorldMatrix();
  // Read once for the whole text, so its shadow and glyph quads carry the same texture and can
  // share a run.
  const GLuint texture = glyphs_.Texture();
  const Fill none;
  const Vector2 local[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const bool shadowed = text.shadowOffset.x != 0.0f || text.shadowOffset.y != 0.0f;
  // The shadow first (soft, all of it), then the glyphs over it.
  for (int pass = shadowed ? 0 : 1; pass < 2; ++pass) {
    const Vector2 shift = pass == 0 ? text.shadowOffset : Vector2(0.0f);
    Color color = item.color;
    // Multiplied by the item's alpha, so a text that fades out takes its shadow along.
    if (pass == 0) color = Color(text.shadowColor.r, text.shadowColor.g, text.shadowColor.b, text.shadowColor.a * item.color.a);
    for (const GlyphPlacement& p : placements_) {
      const GlyphAtlas::Glyph& g = glyphs_.Get(font, p.codepoint);
      if (g.empty) continue;
      // Glyph boxes are fractions of the font size: at size 32, a pen at 100 and x0 = 0.05 put the
      // left edge at 101.6. The shift is added in the text's own space, so the shadow's offset
      // turns and scales with the text.
      const float x0 = p.pen.x + g.x0 * size + shift.x, x1 = p.pen.x + g.x1 * size + shift.x;
      const float y0 = p.pen.y + g.y0 * size + shift.y, y1 = p.pen.y + g.y1 * size + shift.y;
      const Vector3 corners[4] = {MultiplyPoint3x4(toWorld, {x0, y0, 0.0f}), MultiplyPoint3x4(toWorld, {x0, y1, 0.0f}),
                                  MultiplyPoint3x4(toWorld, {x1, y1, 0.0f}), MultiplyPoint3x4(toWorld, {x1, y0, 0.0f})};
      const Vector2 uv[4] = {{g.u0, g.v0}, {g.u0, g.v1}, {g.u1, g.v1}, {g.u1, g.v0}};
      AddQuad(corners, uv, local, color, texture, kField, pass == 0 ? 0.12f : 0.0f, none, world);
    }
  }
}

// Tells whether both single-sample programs can be used. One failing is enough to keep the usual
// pair, since Draw may need either.
bool GlUiRenderer::SamplePrograms() {
  // Built when first needed: only a start that asks the privacy question has such a frame.
  if (!samplesTried_) {
    // Set before building, so a failed build is not tried again every frame.
    samplesTried_ = true;
    if (samples_.Build("ui samples", kUiVertex, kUiFragment, "#define UI_SAMPLES\n") &&
        plainSamples_.Build("ui plain samples", kUiVertex, kUiFragment, "#define UI_PLAIN\n#define UI_SAMPLES\n")) {
      samples_.Use();
      glUniform1i(samples_.Location("uTexture"), 0);
    }
  }
  return samples_.valid() && plainSamples_.valid();
}

// True only for an overlay image drawn as a plain rectangle over the whole screen. Fills, other
// graphics and world-space canvases never count, since they may leave part of the scene open.
bool GlUiRenderer::CoversScreen(const UIDrawItem& item) const {
  if (item.canvas != nullptr && item.canvas->effectiveRenderMode() == RenderMode::WorldSpace) return false;
  const auto* image = dynamic_cast<const Image*>(item.graphic);
  if (image == nullptr || image->type == Image::Type::Filled) return false;
  // Only asks whether the atlas is known, without running a waiting source. A sprite whose atlas
  // is in neither map is drawn flat, and so can still count as covering.
  if (image->sprite() != nullptr && atlases_.count(image->sprite()->atlas) + sources_.count(image->sprite()->atlas) > 0)
    return false;  // drawn with its sprite's pixels, which may let more through
  // Edges within a sixteenth of a pixel of the screen's border (no sample lies nearer to
  // a pixel's edge), so layout's float noise counts as covering.
  constexpr float kSlack = 1.0f / 16.0f;
  const Vector3* c = item.corners;
  // Taking the minimum and maximum accepts mirrored rectangles. On a screen 1920 wide, the right
  // edge must reach 1919.9375: 1919.95 covers, 1919.9 does not.
  return Upright(c) && std::min(c[0].x, c[2].x) <= kSlack && std::min(c[0].y, c[1].y) <= kSlack &&
         std::max(c[0].x, c[2].x) >= screenWidth_ - kSlack && std::max(c[0].y, c[1].y) >= screenHeight_ - kSlack;
}

// Rebuilds the frame's vertices and runs and uploads them, so it has to come before the frame's
// Draw calls. A null matrix means there is no world camera, and world-space canvases are then left
// out.
void GlUiRenderer::Build(const Matrix4x4* worldViewProj, int screenWidth, int screenHeight, float hideAtMost) {
  vertices_.clear();
  runs_.clear();
  hasWorldCamera_ = worldViewProj != nullptr;
  if (hasWorldCamera_) worldViewProj_ = *worldViewProj;
  // At least 1, because ToClip and Draw divide by these.
  screenWidth_ = static_cast<float>(std::max(screenWidth, 1));
  screenHeight_ = static_cast<float>(std::max(screenHeight, 1));
  glyphs_.BeginFrame();
  glyphs_.Texture();
  UI::CollectDrawList(items_);
  // The share of the scene left visible is the product over all covering images. Alpha 0.5 becomes
  // 128 / 255 and leaves about 0.498, two such images about 0.248, and an opaque one exactly 0.
  sceneShowing_ = 1.0f;
  for (const UIDrawItem& item : items_)
    if (CoversScreen(item)) sceneShowing_ *= 1.0f - static_cast<float>(Channel(item.color.a)) / 255.0f;  // as blended
  // Decided before any quad is added, since AddQuad reads it to widen quads. The programs come
  // last in the test, so they are not built until the scene is hidden enough.
  singleSamples_ = sceneShowing_ <= hideAtMost && SamplePrograms();
  for (const UIDrawItem& item : items_) {
    const bool world = item.canvas != nullptr && item.canvas->effectiveRenderMode() == RenderMode::WorldSpace;
    if (world && !hasWorldCamera_) continue;
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) AddImage(item, *image, world);
    else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) AddText(item, *text, world);
  }
  glyphs_.Texture();  // glyphs packed while building

  const std::size_t quads = vertices_.size() / 4;
  // Bound before the index upload below, because the index buffer binding belongs to the vertex
  // array.
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  if (vertices_.size() > vertexCapacity_) {
    // Capacity counts vertices, not bytes, and at least doubles: needing 4100 with room for 4096
    // allocates 8192. The old contents are lost, which is fine as the whole frame is written right
    // after.
    vertexCapacity_ = std::max(vertices_.size(), vertexCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
  }
  if (!vertices_.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
  if (quads > quadCapacity_) {
    quadCapacity_ = std::max(quads, quadCapacity_ * 2);
    // Every quad uses the same pattern, so the indices are made for the full capacity and
    // rewritten only when it grows. Quad 1 gets 4, 5, 6 and 4, 6, 7.
    std::vector<std::uint32_t> indices(quadCapacity_ * 6);
    for (std::size_t q = 0; q < quadCapacity_; ++q) {
      const auto base = static_cast<std::uint32_t>(q * 4);
      const std::uint32_t pattern[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
      std::copy(pattern, pattern + 6, &indices[q * 6]);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  glBindVertexArray(0);
}

// Draws the runs of one kind, world or overlay, in the order they were built, and returns the
// number of draw calls. With no such run it leaves the GL state untouched; otherwise blending,
// culling and depth test stay as set here.
int GlUiRenderer::Draw(bool world) {
  int draws = 0;
  for (const Run& run : runs_) draws += run.world == world ? 1 : 0;
  if (draws == 0) return 0;
  glBindVertexArray(vertexArray_);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's alpha adds up as coverage: 0.5 over an empty
  // target gives 0.5, where the colour factors would give 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // World quads are tested against the scene's depth but write none, so overlapping translucent
  // quads do not hide each other.
  glDepthMask(GL_FALSE);
  if (world) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glActiveTexture(GL_TEXTURE0);
  const bool single = singleSamples_ && !world;
  const GlProgram& general = single ? samples_ : program_;
  const GlProgram& plain = single ? plainSamples_ : plain_;
  if (single) {
    // uScale is viewport pixels per screen unit: a 960 wide viewport for a 1920 wide screen gives
    // 0.5. It is set on both programs because uniforms belong to the program in use.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (const GlProgram* program : {&general, &plain}) {
      program->Use();
      glUniform2f(program->Location("uScale"), static_cast<float>(viewport[2]) / screenWidth_,
                  static_cast<float>(viewport[3]) / screenHeight_);
    }
  }
  for (const Run& run : runs_) {
    if (run.world != world) continue;
    (run.plain ? plain : general).Use();
    // Runs that need no texture bind 0 here.
    glBindTexture(GL_TEXTURE_2D, run.texture);
    // The offset is in bytes: a run starting at quad 10 begins at index 60, which is byte 240. The
    // indices already count from the start of the vertex buffer, so no base vertex is needed.
    glDrawElements(GL_TRIANGLES, run.quadCount * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.firstQuad) * 6 * sizeof(std::uint32_t)));
  }
  glBindVertexArray(0);
  // Turned back on because a masked depth buffer would also ignore the next depth clear.
  glDepthMask(GL_TRUE);
  return draws;
}

}  // namespace engine::gl
