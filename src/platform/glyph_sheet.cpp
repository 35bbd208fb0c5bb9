// Shelf packing of glyph fields, and the baked sheet's two files.
#include "platform/glyph_sheet.h"

#include <algorithm>
#include <sstream>

#include "platform/files.h"
#include "platform/font.h"
#include "platform/png_file.h"

namespace engine {

namespace {

constexpr const char* kTableHeader = "unpark-glyph-sheet";
constexpr int kTableVersion = 1;

}  // namespace

GlyphSheet::Glyph GlyphSheet::GlyphOf(const Placement& p) {
  Glyph glyph;
  if (p.width <= 0 || p.height <= 0) return glyph;
  const float inv = 1.0f / kBaseSize, texel = 1.0f / static_cast<float>(kSize);
  glyph.x0 = static_cast<float>(p.xOffset) * inv;
  glyph.x1 = static_cast<float>(p.xOffset + p.width) * inv;
  glyph.y1 = static_cast<float>(-p.yOffset) * inv;
  glyph.y0 = static_cast<float>(-p.yOffset - p.height) * inv;
  glyph.u0 = static_cast<float>(p.x) * texel;
  glyph.u1 = static_cast<float>(p.x + p.width) * texel;
  glyph.v0 = static_cast<float>(p.y) * texel;
  glyph.v1 = static_cast<float>(p.y + p.height) * texel;
  glyph.empty = false;
  return glyph;
}

std::uint64_t GlyphSheet::KeyOf(const std::string& font, char32_t codepoint) {
  auto it = std::find(fonts_.begin(), fonts_.end(), font);
  if (it == fonts_.end()) it = fonts_.insert(fonts_.end(), font);
  return (static_cast<std::uint64_t>(it - fonts_.begin()) << 32) | codepoint;
}

void GlyphSheet::Clear() {
  glyphs_.clear();
  fonts_.clear();
  placements_.clear();
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  dirtyFirst_ = 0;
  dirtyEnd_ = kSize;
  full_ = false;
}

const GlyphSheet::Glyph& GlyphSheet::Get(const Font& font, char32_t codepoint) {
  const std::uint64_t key = KeyOf(font.name(), codepoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  Font::Bitmap bitmap;
  font.RasterizeSdf(codepoint, kBaseSize, kPadding, bitmap);
  Placement placement{font.name(), codepoint};
  if (!bitmap.pixels.empty()) {
    if (shelfX_ + bitmap.width > kSize) {
      shelfX_ = 0;
      shelfY_ += shelfHeight_ + 1;
      shelfHeight_ = 0;
    }
    if (shelfY_ + bitmap.height > kSize || bitmap.width > kSize) {
      full_ = true;  // drawn empty; the owner starts over
      static const Glyph none;
      return none;
    }
    // Rows from the bottom up in the sheet; the bitmap's first row is its top.
    for (int row = 0; row < bitmap.height; ++row) {
      const int y = shelfY_ + bitmap.height - 1 - row;
      std::copy_n(&bitmap.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width)], bitmap.width,
                  &pixels_[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(shelfX_)]);
    }
    placement.x = shelfX_, placement.y = shelfY_;
    placement.width = bitmap.width, placement.height = bitmap.height;
    placement.xOffset = bitmap.xOffset, placement.yOffset = bitmap.yOffset;
    dirtyFirst_ = std::min(dirtyFirst_, shelfY_);
    dirtyEnd_ = std::max(dirtyEnd_, shelfY_ + bitmap.height);
    shelfX_ += bitmap.width + 1;
    shelfHeight_ = std::max(shelfHeight_, bitmap.height);
  }
  placements_.push_back(placement);
  return glyphs_.emplace(key, GlyphOf(placement)).first->second;
}

bool GlyphSheet::TakeDirtyRows(int& first, int& end) {
  if (dirtyFirst_ >= dirtyEnd_) return false;
  first = dirtyFirst_, end = dirtyEnd_;
  dirtyFirst_ = kSize, dirtyEnd_ = 0;
  return true;
}

bool GlyphSheet::Save(const std::string& stem, std::string* error) const {
  const int used = std::max(1, shelfY_ + shelfHeight_);
  PngPixels image{kSize, used, 1, {}};
  image.bytes.assign(pixels_.begin(), pixels_.begin() + static_cast<std::ptrdiff_t>(used) * kSize);
  if (!WritePng(stem + ".png", image, error, PngEffort::kSmallest)) return false;
  std::ostringstream table;
  table << kTableHeader << ' ' << kTableVersion << ' ' << kSize << ' ' << kBaseSize << ' ' << kPadding << ' '
        << shelfX_ << ' ' << shelfY_ << ' ' << shelfHeight_ << '\n';
  for (const Placement& p : placements_)
    table << p.font << ' ' << static_cast<std::uint32_t>(p.codepoint) << ' ' << p.x << ' ' << p.y << ' ' << p.width
          << ' ' << p.height << ' ' << p.xOffset << ' ' << p.yOffset << '\n';
  return Files::WriteAtomic(stem + ".txt", table.str(), error);
}

bool GlyphSheet::Load(const std::string& stem, std::string* error) {
  Clear();
  const auto fail = [&](const std::string& why) {
    Clear();
    if (error != nullptr) *error = why;
    return false;
  };
  std::string text;
  if (!Files::Read(stem + ".txt", text, error)) return fail(error != nullptr ? *error : "");
  std::istringstream table(text);
  std::string header;
  int version = 0, size = 0, padding = 0;
  float baseSize = 0.0f;
  table >> header >> version >> size >> baseSize >> padding >> shelfX_ >> shelfY_ >> shelfHeight_;
  if (!table || header != kTableHeader || version != kTableVersion || size != kSize || baseSize != kBaseSize ||
      padding != kPadding)
    return fail(stem + ".txt: not a glyph table of this sheet's sizes");
  PngPixels image;
  if (!ReadPng(stem + ".png", 1, image, error)) return fail(error != nullptr ? *error : "");
  if (image.width != kSize || image.height > kSize || shelfY_ + shelfHeight_ > image.height || shelfX_ > kSize)
    return fail(stem + ".png: does not fit the table");
  std::copy(image.bytes.begin(), image.bytes.end(), pixels_.begin());

  Placement p;
  std::uint32_t codepoint = 0;
  while (table >> p.font >> codepoint >> p.x >> p.y >> p.width >> p.height >> p.xOffset >> p.yOffset) {
    p.codepoint = static_cast<char32_t>(codepoint);
    const bool inside = p.width == 0 || (p.x >= 0 && p.y >= 0 && p.width > 0 && p.height > 0 &&
                                         p.x + p.width <= kSize && p.y + p.height <= image.height);
    if (!inside) return fail(stem + ".txt: a glyph lies outside the sheet");
    glyphs_[KeyOf(p.font, p.codepoint)] = GlyphOf(p);
    placements_.push_back(p);
  }
  if (!table.eof()) return fail(stem + ".txt: a line of the table is not a glyph");
  dirtyFirst_ = 0;
  dirtyEnd_ = kSize;
  return true;
}

}  // namespace engine
