// Shelf packing of glyph fields, and the baked sheet's two files.
#include "platform/glyph_sheet.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/font.h"
#include "platform/png_file.h"

namespace engine {

namespace {

// Packs glyph bitmaps left to right on shelves that stack upwards from row 0, and caches each
// glyph's quad under a key of font and codepoint. Get rasterises on a miss and widens the dirty
// row range, which TakeDirtyRows hands out and empties. Placements record the same glyphs in
// texels, so Save can write them as a text table beside the image. Load rebuilds the cache from
// both files and restores the shelf position, so packing goes on behind the baked glyphs.
constexpr const char* kTableHeader = "unpark-glyph-sheet";
constexpr int kTableVersion = 1;

// The table's words, separated by blanks and line ends (the browser build is spared the
// stream library's locale machinery).
class Words {
 public:
  // Only a view is kept, so the text must outlive the reader and the words it returns.
  explicit Words(std::string_view text) : text_(text) {}
  bool ok() const { return ok_; }
  // True once only blanks are left.
  bool AtEnd() {
    Skip();
    return at_ == text_.size();
  }
  std::string_view Next() {
    Skip();
    const std::size_t start = at_;
    while (at_ < text_.size() && !Blank(text_[at_])) ++at_;
    // Reading past the end gives an empty word and clears `ok_`. Nothing sets it again, so a
    // caller can read a whole line and check once.
    if (start == at_) ok_ = false;
    return text_.substr(start, at_ - start);
  }
  template <class T>
  T Number() {
    const std::string_view word = Next();
    T value{};
    const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The number must fill its word: "12x" fails although 12 was parsed.
    if (failure != std::errc() || end != word.data() + word.size()) ok_ = false;
    return value;
  }
  float Float() {
    // strtof needs a terminated string, which a view into the table is not, hence the copy.
    const std::string word(Next());
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    if (word.empty() || end != word.c_str() + word.size()) ok_ = false;
    return value;
  }

 private:
  static bool Blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
  void Skip() {
    while (at_ < text_.size() && Blank(text_[at_])) ++at_;
  }
  std::string_view text_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

// Turns texels into ems and sheet fractions. Offsets count downwards from the baseline while the
// quad's y runs up, hence the signs: yOffset -36 with height 48 gives y1 = 0.75 and y0 = -0.25. A
// placement without area stays an empty glyph.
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
  // The font's index fills the upper 32 bits, the codepoint the lower: 'A' (65) in the second font
  // gives 0x100000041. Keys hold only while `fonts_` keeps its order, so names are appended, and
  // Clear drops them together with the glyphs.
  return (static_cast<std::uint64_t>(it - fonts_.begin()) << 32) | codepoint;
}

void GlyphSheet::Clear() {
  glyphs_.clear();
  fonts_.clear();
  placements_.clear();
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  dirtyFirst_ = 0;
  // The whole sheet counts as dirty, so that the zeroed rows replace the old glyphs in a copy kept
  // elsewhere.
  dirtyEnd_ = kSize;
  full_ = false;
}

// The returned reference survives later insertions, as unordered_map does not move its elements,
// but a cached glyph's reference ends with Clear or Load.
const GlyphSheet::Glyph& GlyphSheet::Get(const Font& font, char32_t codepoint) {
  const std::uint64_t key = KeyOf(font.name(), codepoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  Font::Bitmap bitmap;
  font.RasterizeSdf(codepoint, kBaseSize, kPadding, bitmap);
  Placement placement{font.name(), codepoint};
  // A glyph without pixels, such as a space, skips the packing but is still cached and recorded,
  // so it is not rasterised again.
  if (!bitmap.pixels.empty()) {
    // At shelfX_ 1000 a glyph 40 wide would end at 1040, past 1024, so it opens a new shelf. If
    // the old one began at row 0 and was 50 high, the new one begins at row 51, leaving one empty
    // row between them.
    if (shelfX_ + bitmap.width > kSize) {
      shelfX_ = 0;
      shelfY_ += shelfHeight_ + 1;
      shelfHeight_ = 0;
    }
    if (shelfY_ + bitmap.height > kSize || bitmap.width > kSize) {
      // Nothing is cached here, so asking for this glyph again rasterises it again until Clear
      // makes room.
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
    // The extra texel keeps neighbours on a shelf apart.
    shelfX_ += bitmap.width + 1;
    shelfHeight_ = std::max(shelfHeight_, bitmap.height);
  }
  placements_.push_back(placement);
  return glyphs_.emplace(key, GlyphOf(placement)).first->second;
}

bool GlyphSheet::TakeDirtyRows(int& first, int& end) {
  if (dirtyFirst_ >= dirtyEnd_) return false;
  first = dirtyFirst_, end = dirtyEnd_;
  // first = kSize with end = 0 is the empty range: the min and max in Get then take over the next
  // glyph's rows unchanged.
  dirtyFirst_ = kSize, dirtyEnd_ = 0;
  return true;
}

bool GlyphSheet::Save(const std::string& stem, std::string* error) const {
  // An empty sheet still saves one row, so the image never has zero height.
  const int used = std::max(1, shelfY_ + shelfHeight_);
  PngPixels image{kSize, used, 1, {}};
  image.bytes.assign(pixels_.begin(), pixels_.begin() + static_cast<std::ptrdiff_t>(used) * kSize);
  if (!WritePng(stem + ".png", image, error, PngEffort::kSmallest)) return false;
  const auto line = [](std::string& out, std::initializer_list<long long> numbers) {
    for (const long long n : numbers) out += ' ' + std::to_string(n);
    out += '\n';
  };
  std::string table = kTableHeader;
  // The field order here is the one Load reads. The shelf position is included because the
  // placements alone do not say where the next glyph goes.
  line(table, {kTableVersion, kSize, static_cast<long long>(kBaseSize), kPadding, shelfX_, shelfY_, shelfHeight_});
  for (const Placement& p : placements_) {
    // Load splits the table at blanks, so a font name must not contain any.
    table += p.font;
    line(table, {static_cast<long long>(p.codepoint), p.x, p.y, p.width, p.height, p.xOffset, p.yOffset});
  }
  return Files::WriteAtomic(stem + ".txt", table, error);
}

bool GlyphSheet::Load(const std::string& stem, std::string* error) {
  Clear();
  const auto fail = [&](const std::string& why) {
    // A failure can come after some glyphs are already in, so everything is dropped again rather
    // than leaving half a sheet.
    Clear();
    if (error != nullptr) *error = why;
    return false;
  };
  std::string text;
  if (!Files::Read(stem + ".txt", text, error)) return fail(error != nullptr ? *error : "");
  Words table(text);
  const std::string_view header = table.Next();
  // Declarators run from left to right, as do the comma expressions below, so the words are taken
  // in file order.
  const int version = table.Number<int>(), size = table.Number<int>();
  const float baseSize = table.Float();
  const int padding = table.Number<int>();
  shelfX_ = table.Number<int>(), shelfY_ = table.Number<int>(), shelfHeight_ = table.Number<int>();
  if (!table.ok() || header != kTableHeader || version != kTableVersion || size != kSize || baseSize != kBaseSize ||
      padding != kPadding)
    return fail(stem + ".txt: not a glyph table of this sheet's sizes");
  PngPixels image;
  if (!ReadPng(stem + ".png", 1, image, error)) return fail(error != nullptr ? *error : "");
  // The image may be lower than the sheet, since Save writes only the used rows. Its width must
  // match exactly for the plain copy below to keep rows aligned; the rows above it stay zero from
  // Clear.
  if (image.width != kSize || image.height > kSize || shelfY_ + shelfHeight_ > image.height || shelfX_ > kSize)
    return fail(stem + ".png: does not fit the table");
  std::copy(image.bytes.begin(), image.bytes.end(), pixels_.begin());

  while (!table.AtEnd()) {
    Placement p;
    p.font = std::string(table.Next());
    p.codepoint = static_cast<char32_t>(table.Number<std::uint32_t>());
    p.x = table.Number<int>(), p.y = table.Number<int>(), p.width = table.Number<int>(), p.height = table.Number<int>();
    p.xOffset = table.Number<int>(), p.yOffset = table.Number<int>();
    if (!table.ok()) return fail(stem + ".txt: a line of the table is not a glyph");
    // Width 0 marks an empty glyph, which has no rectangle to check.
    const bool inside = p.width == 0 || (p.x >= 0 && p.y >= 0 && p.width > 0 && p.height > 0 &&
                                         p.x + p.width <= kSize && p.y + p.height <= image.height);
    if (!inside) return fail(stem + ".txt: a glyph lies outside the sheet");
    // Keys are not in the file. KeyOf numbers the fonts anew in the order the table names them.
    glyphs_[KeyOf(p.font, p.codepoint)] = GlyphOf(p);
    placements_.push_back(p);
  }
  dirtyFirst_ = 0;
  dirtyEnd_ = kSize;
  return true;
}

}  // namespace engine
