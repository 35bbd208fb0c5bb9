// Line breaking and glyph placement.
#include "platform/text_layout.h"

#include "platform/font.h"

namespace engine {

namespace {

// Splits text into lines and places glyphs on them. LineBreaker returns one byte range and width
// per call; MeasureText reduces those lines to a block size, while LayoutText collects them,
// aligns the block in the rectangle and sets a pen for each visible glyph.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// Slack for widths that equal the line width up to rounding.
constexpr float kFitSlack = 1e-3f;

const Font& FontOf(const TextStyle& style) { return style.font != nullptr ? *style.font : Font::Regular(); }

}  // namespace

float TextStyle::LineStep() const { return FontOf(*this).LineHeight(fontSize) * lineSpacing; }

// Keeps a view of the text and a reference to the style, so both must outlive the breaker.
LineBreaker::LineBreaker(std::string_view text, const TextStyle& style, float maxWidth)
    : text_(text), style_(style), maxWidth_(maxWidth) {}

// Scans on from pos_ until a newline, an overflow or the end of the text. The end always yields a
// line, even an empty one: "a\n" gives "a" and then "".
bool LineBreaker::Next(TextLine& line) {
  if (finished_) return false;
  const Font& font = FontOf(style_);
  const float size = style_.fontSize;
  const std::size_t n = text_.size();
  std::size_t i = pos_;
  float width = 0.0f;         // up to i, spaces included
  float contentWidth = 0.0f;  // up to the last non-space character
  std::size_t contentEnd = pos_;
  std::size_t breakEnd = kNone, breakResume = 0;
  float breakWidth = 0.0f;
  char32_t previous = 0;
  while (i < n) {
    const std::size_t start = i;
    const char32_t cp = DecodeUtf8(text_, i);
    if (cp == U'\n') {
      line = {pos_, contentEnd, contentWidth};
      pos_ = i;
      return true;
    }
    const float advance = font.Advance(cp, size) + (previous != 0 ? font.Kerning(previous, cp, size) : 0.0f);
    previous = cp;
    const bool hasContent = contentEnd > pos_;
    if (cp == U' ') {
      // Spaces before the first visible character count as indent and offer no break, which would
      // leave an empty line.
      if (hasContent) {
        breakEnd = contentEnd;
        breakWidth = contentWidth;
        breakResume = i;
      }
      width += advance;
      continue;
    }
    // With advances of 10, no kerning and a width of 45, "aa bbb" overflows at the second b (50),
    // so the line falls back to "aa" with width 20 and "bbb" comes next. Requiring content puts at
    // least one character on each line, so a very narrow width cannot stall the scan.
    if (style_.wrap && hasContent && width + advance > maxWidth_ + kFitSlack) {
      if (breakEnd != kNone) {
        line = {pos_, breakEnd, breakWidth};
        pos_ = breakResume;
        while (pos_ < n && text_[pos_] == ' ') ++pos_;
      } else {
        line = {pos_, contentEnd, contentWidth};
        // Decoding has already moved i past the overflowing character; going back to its start
        // lets it open the next line.
        pos_ = start;
      }
      return true;
    }
    width += advance;
    contentWidth = width;
    contentEnd = i;
  }
  line = {pos_, contentEnd, contentWidth};
  finished_ = true;
  return true;
}

Vector2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth) {
  // The breaker would report one empty line here and make the block one line high.
  if (text.empty()) return {0.0f, 0.0f};
  LineBreaker breaker(text, style, maxWidth);
  TextLine line;
  float widest = 0.0f;
  int count = 0;
  while (breaker.Next(line)) {
    widest = Mathf::Max(widest, line.width);
    ++count;
  }
  return {widest, static_cast<float>(count) * style.LineStep()};
}

void LayoutText(std::string_view text, const TextStyle& style, TextAnchor alignment, const Rect& rect, bool truncate,
                std::vector<TextLine>& lines, std::vector<GlyphPlacement>* glyphs) {
  lines.clear();
  if (glyphs != nullptr) glyphs->clear();
  if (text.empty()) return;
  const Font& font = FontOf(style);
  const float step = style.LineStep();
  LineBreaker breaker(text, style, rect.width);
  TextLine line;
  while (breaker.Next(line)) {
    // With a step of 20 and a height of 50, the third line would need 60, so two are kept.
    if (truncate && static_cast<float>(lines.size() + 1) * step > rect.height + kFitSlack) break;
    lines.push_back(line);
  }
  const float blockHeight = static_cast<float>(lines.size()) * step;
  const float top = rect.yMax() - (rect.height - blockHeight) * AnchorFractionFromTop(alignment);
  // The font's ascent and descent share the line's extra spacing evenly.
  const float ascent = font.Ascent(style.fontSize) + (step - font.LineHeight(style.fontSize)) * 0.5f;
  if (glyphs == nullptr) return;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const TextLine& l = lines[k];
    Vector2 pen{rect.x + (rect.width - l.width) * AnchorFractionX(alignment), top - ascent - static_cast<float>(k) * step};
    // Kerning restarts on each line, as it does in the breaker, so the pens match the measured
    // width.
    char32_t previous = 0;
    for (std::size_t i = l.begin; i < l.end;) {
      const char32_t cp = DecodeUtf8(text, i);
      if (previous != 0) pen.x += font.Kerning(previous, cp, style.fontSize);
      if (cp != U' ') glyphs->push_back({cp, pen});
      pen.x += font.Advance(cp, style.fontSize);
      previous = cp;
    }
  }
}

}  // namespace engine
