// TrueType metrics through stb_truetype (compiled here, with internal linkage, so other
// files may include it too), and the fallback estimate.
#include "platform/font.h"

#include <climits>
#include <cstdint>
#include <map>

#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"

#define STB_TRUETYPE_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

namespace {

// Debian's folders of the two font packages (fonts-comfortaa, fonts-fork-awesome).
constexpr const char* kSystemFontFolders[] = {"/usr/share/fonts/truetype/comfortaa",
                                              "/usr/share/fonts/truetype/fork-awesome"};
constexpr float kEstimateAdvance = 0.55f;
constexpr float kEstimateSpace = 0.3f;
constexpr float kEstimateAscent = 0.9f;
constexpr float kEstimateDescent = 0.25f;

}  // namespace

// Keeps the file's bytes together with the stb_truetype state that reads them. Once the
// constructor has filled it the metrics stay fixed; the kerning cache is the one part that later
// calls change.
struct Font::Impl {
  static constexpr char32_t kCached = 256;  // codepoints with cached metrics
  static constexpr char32_t kKernCached = 128;
  // Marks a pair not looked up yet. Zero can't serve for that, since it is the usual answer for a
  // pair without kerning and has to be cacheable.
  static constexpr std::int16_t kUnknown = INT16_MIN;

  std::vector<unsigned char> data;
  // Holds a raw pointer into data, so data must not be resized, replaced or freed while this is in
  // use. Moving the unique_ptr that owns the Impl leaves both where they are.
  stbtt_fontinfo info{};
  float unitsPerEm = 1000.0f;
  int ascent = 0, descent = 0, lineGap = 0;  // font units
  // Font units and glyph indices of the common characters; kerning of ASCII pairs,
  // filled on first use (the kerning tables are slow to search).
  int latinAdvance[kCached] = {};
  int latinGlyph[kCached] = {};
  // One row of 128 entries per left character, 16384 entries in all. It is mutable because
  // measuring text is const, yet fills it.
  mutable std::vector<std::int16_t> asciiKerning = std::vector<std::int16_t>(kKernCached * kKernCached, kUnknown);

  // A codepoint the font lacks gives glyph 0, the font's missing-glyph shape, so it is still
  // measured with a real width.
  int Glyph(char32_t cp) const {
    return cp < kCached ? latinGlyph[cp] : stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
  }
  int AdvanceUnits(char32_t cp) const {
    if (cp < kCached) return latinAdvance[cp];
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, Glyph(cp), &advance, &bearing);
    return advance;
  }
  int KerningUnits(char32_t left, char32_t right) const {
    if (left >= kKernCached || right >= kKernCached) return stbtt_GetGlyphKernAdvance(&info, Glyph(left), Glyph(right));
    // The order of the pair counts: 'A' (65) before 'V' (86) is slot 65 * 128 + 86 = 8406, while
    // 'V' before 'A' is slot 11073.
    std::int16_t& cached = asciiKerning[left * kKernCached + right];
    if (cached == kUnknown) cached = static_cast<std::int16_t>(stbtt_GetGlyphKernAdvance(&info, Glyph(left), Glyph(right)));
    return cached;
  }
};

// Tries the candidate files in order and keeps the first that parses. A file that can't be read is
// passed over silently, one that isn't a font with a warning. If none works, impl_ stays null,
// which every metric method takes as the sign to estimate.
Font::Font(std::string name) : name_(std::move(name)) {
  const std::string file = name_ + ".ttf";
  std::vector<std::string> candidates;
  if (!Application::streamingAssetsPath().empty())
    candidates.push_back(Files::Join(Files::Join(Application::streamingAssetsPath(), "fonts"), file));
  for (const char* folder : kSystemFontFolders) candidates.push_back(Files::Join(folder, file));
  for (const std::string& candidate : candidates) {
    // A new Impl for each candidate, so nothing of a rejected file carries over to the next.
    auto impl = std::make_unique<Impl>();
    if (!Files::ReadBytes(candidate, impl->data)) continue;
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || stbtt_InitFont(&impl->info, impl->data.data(), offset) == 0) {
      Log::Warning("[Font]: " + candidate + ": not a TrueType font, skipped");
      continue;
    }
    // The scale for an em of one pixel is 1 / unitsPerEm, so its inverse gives the font's own
    // figure: a scale of 0.001 means 1000 units.
    impl->unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    // Glyph and AdvanceUnits read these tables for codepoints below 256 without asking the font,
    // so they must be complete before the Impl is used.
    for (char32_t cp = 0; cp < Impl::kCached; ++cp) {
      int advance = 0, bearing = 0;
      impl->latinGlyph[cp] = stbtt_FindGlyphIndex(&impl->info, static_cast<int>(cp));
      stbtt_GetGlyphHMetrics(&impl->info, impl->latinGlyph[cp], &advance, &bearing);
      impl->latinAdvance[cp] = advance;
    }
    path_ = candidate;
    impl_ = std::move(impl);
    return;
  }
  Log::Warning("[Font]: " + file + " not found; text is measured with estimated metrics");
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
Font::~Font() = default;

// A font that wasn't found is stored as well, so its files are searched for and its warning logged
// once per name. The returned reference stays valid as more fonts load, since each Font has its
// own allocation.
const Font& Font::Get(std::string_view name) {
  // Fonts are read-only once loaded; one copy serves every App of the process.
  static std::map<std::string, std::unique_ptr<Font>, std::less<>> loaded;
  auto it = loaded.find(name);
  // Uses new because the constructor is private, out of reach for make_unique.
  if (it == loaded.end()) it = loaded.emplace(std::string(name), std::unique_ptr<Font>(new Font(std::string(name)))).first;
  return *it->second;
}

const Font& Font::Regular() { return Get("Comfortaa-Regular"); }
const Font& Font::Bold() { return Get("Comfortaa-Bold"); }
const Font& Font::Icons() { return Get("forkawesome-webfont"); }

float Font::Advance(char32_t codepoint, float size) const {
  if (impl_ == nullptr) return size * (codepoint == U' ' ? kEstimateSpace : kEstimateAdvance);
  // Font units become canvas units here: an advance of 600 at size 40 with 1000 units per em is
  // 600 * 40 / 1000 = 24.
  return static_cast<float>(impl_->AdvanceUnits(codepoint)) * size / impl_->unitsPerEm;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  if (impl_ == nullptr) return 0.0f;
  return static_cast<float>(impl_->KerningUnits(left, right)) * size / impl_->unitsPerEm;
}

float Font::Ascent(float size) const {
  return impl_ == nullptr ? size * kEstimateAscent : static_cast<float>(impl_->ascent) * size / impl_->unitsPerEm;
}

float Font::Descent(float size) const {
  // The font stores descent as a negative number below the baseline; the sign is turned so that
  // callers get a positive distance.
  return impl_ == nullptr ? size * kEstimateDescent : static_cast<float>(-impl_->descent) * size / impl_->unitsPerEm;
}

float Font::LineHeight(float size) const {
  if (impl_ == nullptr) return size * (kEstimateAscent + kEstimateDescent);
  // Subtracting the negative descent adds it: ascent 900, descent -250 and gap 0 make 1150 units,
  // or 46 at size 40 with 1000 units per em.
  return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * size / impl_->unitsPerEm;
}

namespace {

// Copies a bitmap stb_truetype made (and frees it with `release`).
template <class Release>
void TakeBitmap(unsigned char* pixels, int w, int h, int x, int y, Font::Bitmap& out, Release release) {
  // A glyph without an outline, such as a space, has no bitmap. The callers have already reset
  // out, so it stays empty.
  if (pixels == nullptr) return;
  out.width = w;
  out.height = h;
  out.xOffset = x;
  out.yOffset = y;
  out.pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  release(pixels);
}

}  // namespace

void Font::Rasterize(char32_t codepoint, float size, Bitmap& out) const {
  // Reset before any return, so a reused Bitmap never keeps the previous glyph.
  out = Bitmap{};
  if (impl_ == nullptr || size <= 0.0f) return;
  const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
  int w = 0, h = 0, x = 0, y = 0;
  unsigned char* pixels = stbtt_GetCodepointBitmap(&impl_->info, scale, scale, static_cast<int>(codepoint), &w, &h, &x, &y);
  TakeBitmap(pixels, w, h, x, y, out, [](unsigned char* p) { stbtt_FreeBitmap(p, nullptr); });
}

void Font::RasterizeSdf(char32_t codepoint, float size, int padding, Bitmap& out) const {
  out = Bitmap{};
  // The padding is a divisor below, so zero has to be turned away here.
  if (impl_ == nullptr || size <= 0.0f || padding <= 0) return;
  const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
  int w = 0, h = 0, x = 0, y = 0;
  // With padding 4 each pixel of distance is worth 32: two pixels inside the outline give 192,
  // four outside give 0. Results are clamped to 0..255.
  unsigned char* pixels = stbtt_GetCodepointSDF(&impl_->info, scale, static_cast<int>(codepoint), padding, 128,
                                                128.0f / static_cast<float>(padding), &w, &h, &x, &y);
  TakeBitmap(pixels, w, h, x, y, out, [](unsigned char* p) { stbtt_FreeSDF(p, nullptr); });
}

// i must be below text.size() on entry. Each path moves it by at least one byte, so a loop over
// any text ends.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // The lead byte's high bits give the length. Zero stands for a byte that can't begin a
  // character, such as a stray continuation byte.
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 1) {
    ++i;
    return lead;
  }
  if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return U'\uFFFD';
  }
  // The mask drops the length bits: for 0xC3 0xA9 it is 0x1F, leaving 3, and the loop makes (3 <<
  // 6) | 0x29 = 0xE9.
  char32_t cp = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(i + static_cast<std::size_t>(k));
    // Only the lead byte is consumed, so the byte that broke the sequence is decoded afresh: 0xC3
    // followed by 'A' gives U+FFFD and then 'A'.
    if ((next & 0xC0) != 0x80) {
      ++i;
      return U'\uFFFD';
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  return cp;
}

}  // namespace engine
