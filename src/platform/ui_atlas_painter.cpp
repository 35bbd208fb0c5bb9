// Shapes as exact signed distances, icons as the font's distance fields, the coin in
// colour from a few layered discs.
#include "platform/ui_atlas_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/application.h"
#include "platform/builtin_sprites.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/log.h"
#include "platform/png_file.h"

namespace engine {

namespace {

constexpr int kSize = BuiltinSprites::kAtlasSize;
constexpr float kSpread = static_cast<float>(BuiltinSprites::kSpread);

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Distance inside a rounded rectangle of half size (hx, hy) and corner radius r centred
// on the origin (negative outside).
float RoundedInside(float x, float y, float hx, float hy, float r) {
  const float qx = std::fabs(x) - (hx - r), qy = std::fabs(y) - (hy - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  const float outside = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  return -outside;
}

std::uint8_t FieldByte(float inside) {
  return static_cast<std::uint8_t>(std::clamp(128.0f + inside * 128.0f / kSpread, 0.0f, 255.0f));
}

// Calls paint(x, y, px, py) for every pixel of a cell: (x, y) the atlas pixel,
// (px, py) the pixel centre relative to the cell centre.
template <class Paint>
void ForCell(const Rect& cell, Paint&& paint) {
  const int x0 = static_cast<int>(cell.x), y0 = static_cast<int>(cell.y);
  const int w = static_cast<int>(cell.width), h = static_cast<int>(cell.height);
  for (int y = y0; y < y0 + h && y < kSize; ++y)
    for (int x = x0; x < x0 + w && x < kSize; ++x)
      paint(x, y, static_cast<float>(x - x0) + 0.5f - cell.width * 0.5f, static_cast<float>(y - y0) + 0.5f - cell.height * 0.5f);
}

Rect CellOf(const BuiltinSprite& s) {
  const Rect r = BuiltinSprites::RectOf(s);
  const float pad = s.kind == BuiltinSpriteKind::Shadow ? kSpread : kSpread + s.blur;
  return {r.x - pad, r.y - pad, r.width + 2.0f * pad, r.height + 2.0f * pad};
}

void PaintIcon(const BuiltinSprite& s, std::vector<std::uint8_t>& field, bool& warned) {
  const Font& icons = Font::Icons();
  if (!icons.hasGlyphs()) {
    if (!warned) Log::Warning("[Renderer]: the icon font is missing; icons are drawn empty");
    warned = true;
    return;
  }
  const int pad = BuiltinSprites::kSpread;
  float em = s.width * 0.9f;
  Font::Bitmap glyph;
  icons.RasterizeSdf(s.codepoint, em, pad, glyph);
  const float inner = static_cast<float>(std::max(glyph.width, glyph.height) - 2 * pad);
  if (inner > s.width) {  // a wide icon: shrink it into the square
    em *= s.width / inner;
    icons.RasterizeSdf(s.codepoint, em, pad, glyph);
  }
  if (glyph.pixels.empty()) return;
  const Rect cell = CellOf(s);
  const int left = static_cast<int>(cell.x + (cell.width - static_cast<float>(glyph.width)) * 0.5f);
  const int top = static_cast<int>(cell.y + (cell.height + static_cast<float>(glyph.height)) * 0.5f);  // exclusive
  for (int row = 0; row < glyph.height; ++row) {
    const int y = top - 1 - row;
    if (y < 0 || y >= kSize) continue;
    for (int col = 0; col < glyph.width; ++col) {
      const int x = left + col;
      if (x < 0 || x >= kSize) continue;
      field[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)] =
          glyph.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(glyph.width) + static_cast<std::size_t>(col)];
    }
  }
}

// Strikes an icon through from its top-left to its bottom-right corner: a bar
// `thickness` wide, with a gap of the same width cut into the glyph on both sides so the
// bar reads over it.
void StrikeIcon(const BuiltinSprite& s, std::vector<std::uint8_t>& field) {
  const float reach = s.width * 0.42f;  // the bar's half length along the diagonal
  const float half = s.thickness * 0.5f;
  ForCell(CellOf(s), [&](int x, int y, float px, float py) {
    // Distance to the segment from (-reach, reach) to (reach, -reach).
    const float along = std::clamp((px - py) * 0.5f, -reach, reach);
    const float dx = px - along, dy = py + along;
    const float distance = std::sqrt(dx * dx + dy * dy);
    std::uint8_t& out = field[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)];
    const float glyph = (static_cast<float>(out) - 128.0f) * kSpread / 128.0f;
    const float cut = std::min(glyph, distance - half - s.thickness);
    out = FieldByte(std::max(cut, half - distance));
  });
}

// Over-blends one straight-alpha colour layer onto a pixel.
void Over(std::uint8_t* px, float r, float g, float b, float a) {
  const float da = px[3] / 255.0f;
  const float oa = a + da * (1.0f - a);
  if (oa <= 0.0f) return;
  const float mix[3] = {r, g, b};
  for (int c = 0; c < 3; ++c) {
    const float dc = px[c] / 255.0f;
    px[c] = static_cast<std::uint8_t>(std::clamp((mix[c] * a + dc * da * (1.0f - a)) / oa, 0.0f, 1.0f) * 255.0f + 0.5f);
  }
  px[3] = static_cast<std::uint8_t>(oa * 255.0f + 0.5f);
}

// A gold coin seen face on: dark rim, bright face, an inner ring and a soft shine.
void PaintCoin(const BuiltinSprite& s, std::vector<std::uint8_t>& color) {
  const float radius = s.width * 0.5f;
  ForCell(CellOf(s), [&](int x, int y, float px, float py) {
    std::uint8_t* out = &color[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4];
    const float r = std::sqrt(px * px + py * py);
    const float disc = Smooth(radius + 0.75f, radius - 0.75f, r);
    if (disc <= 0.0f) return;
    Over(out, 0.83f, 0.55f, 0.0f, disc);                                            // rim #D48C00
    Over(out, 1.0f, 0.76f, 0.0f, Smooth(radius * 0.86f + 0.75f, radius * 0.86f - 0.75f, r));  // face #FFC300
    const float ring = Smooth(2.2f, 1.0f, std::fabs(r - radius * 0.66f));
    Over(out, 0.9f, 0.6f, 0.0f, ring * 0.85f);                                      // inner ring
    const float shine = Smooth(radius * 0.75f, radius * 0.2f, std::sqrt((px + radius * 0.3f) * (px + radius * 0.3f) +
                                                                        (py - radius * 0.35f) * (py - radius * 0.35f)));
    Over(out, 1.0f, 0.95f, 0.7f, shine * 0.55f * Smooth(radius * 0.86f, radius * 0.8f, r));
  });
}

}  // namespace

PaintedAtlases PaintBuiltinIcons() {
  PaintedAtlases atlases;
  atlases.field.assign(static_cast<std::size_t>(kSize) * kSize, 0);
  atlases.color.assign(static_cast<std::size_t>(kSize) * kSize * 4, 0);
  bool warned = false;
  for (const BuiltinSprite& s : BuiltinSprites::All()) {
    if (s.kind != BuiltinSpriteKind::Icon) continue;
    PaintIcon(s, atlases.field, warned);
    if (s.thickness > 0.0f) StrikeIcon(s, atlases.field);
  }
  return atlases;
}

void PaintBuiltinShapes(PaintedAtlases& atlases) {
  std::vector<std::uint8_t>& field = atlases.field;
  for (const BuiltinSprite& s : BuiltinSprites::All()) {
    const Rect cell = CellOf(s);
    const float hx = s.width * 0.5f, hy = s.height * 0.5f;
    switch (s.kind) {
      case BuiltinSpriteKind::RoundedRect:
        ForCell(cell, [&](int x, int y, float px, float py) {
          field[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)] = FieldByte(RoundedInside(px, py, hx, hy, s.radius));
        });
        break;
      case BuiltinSpriteKind::Shadow:
        // Coverage, not distance: full inside, a smooth fall to nothing over `blur`.
        ForCell(cell, [&](int x, int y, float px, float py) {
          const float outside = -RoundedInside(px, py, hx, hy, s.radius);
          const float a = 1.0f - Smooth(-s.blur * 0.35f, s.blur, outside);
          field[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
        });
        break;
      case BuiltinSpriteKind::Ring:
        ForCell(cell, [&](int x, int y, float px, float py) {
          const float mid = hx - s.thickness * 0.5f;
          const float inside = s.thickness * 0.5f - std::fabs(std::sqrt(px * px + py * py) - mid);
          field[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)] = FieldByte(inside);
        });
        break;
      case BuiltinSpriteKind::Coin: PaintCoin(s, atlases.color); break;
      case BuiltinSpriteKind::Icon: break;
    }
  }
}

bool SaveBuiltinIcons(const PaintedAtlases& atlases, const std::string& directory, std::string* error) {
  const std::vector<std::uint8_t>& pixels = atlases.field;
  const std::size_t row = static_cast<std::size_t>(kSize);
  if (pixels.size() != row * kSize) {
    if (error != nullptr) *error = "ui.png: not an atlas of " + std::to_string(kSize) + " pixels";
    return false;
  }
  // Only the rows up to the last one painted: the rest of the square is empty.
  int used = kSize;
  while (used > 1 && std::all_of(pixels.begin() + static_cast<std::ptrdiff_t>(row * (used - 1)),
                                 pixels.begin() + static_cast<std::ptrdiff_t>(row * used),
                                 [](std::uint8_t b) { return b == 0; }))
    --used;
  PngPixels image{kSize, used, 1, {}};
  image.bytes.assign(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(row * used));
  return WritePng(Files::Join(directory, "ui.png"), image, error, PngEffort::kSmallest);
}

bool LoadBuiltinIcons(const std::string& directory, PaintedAtlases& out, std::string* error) {
  const std::string path = Files::Join(directory, "ui.png");
  PngPixels image;
  if (!ReadPng(path, 1, image, error)) return false;
  if (image.width != kSize || image.height > kSize) {
    if (error != nullptr) *error = path + ": not an atlas of " + std::to_string(kSize) + " pixels";
    return false;
  }
  out.field.assign(static_cast<std::size_t>(kSize) * kSize, 0);
  std::copy(image.bytes.begin(), image.bytes.end(), out.field.begin());
  out.color.assign(static_cast<std::size_t>(kSize) * kSize * 4, 0);
  return true;
}

PaintedAtlases BuiltinAtlases() {
  PaintedAtlases atlases;
  std::string error;
  if (!LoadBuiltinIcons(Files::Join(Application::streamingAssetsPath(), "atlases"), atlases, &error)) {
    Log::Warning("[Renderer]: no baked UI icons (" + error + "); they are painted now");
    atlases = PaintBuiltinIcons();
  }
  PaintBuiltinShapes(atlases);
  return atlases;
}

}  // namespace engine
