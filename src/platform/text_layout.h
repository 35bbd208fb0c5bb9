// Breaking text into lines and placing glyphs, shared by measuring (layout) and
// drawing, so what is measured is what is drawn.
//
// Lines break at '\n' always and, when wrapping, at the last space before the line
// would grow wider than the width (a word wider than the whole line is broken between
// characters). Spaces at a wrapped line's end are not counted and those at the next
// line's start are skipped. Widths include kerning.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ui_types.h"

namespace engine {

class Font;

struct TextStyle {
  const Font* font = nullptr;
  float fontSize = 14.0f;
  float lineSpacing = 1.0f;  // multiple of the font's line height
  bool wrap = true;
  float LineStep() const;
};

struct TextLine {
  std::size_t begin = 0;  // byte range in the text, without the breaking characters
  std::size_t end = 0;
  float width = 0.0f;
};

// One line after another, without allocating.
class LineBreaker {
 public:
  LineBreaker(std::string_view text, const TextStyle& style, float maxWidth);
  bool Next(TextLine& line);

 private:
  std::string_view text_;
  const TextStyle& style_;
  float maxWidth_;
  std::size_t pos_ = 0;
  bool finished_ = false;
};

// Size of the text's block: the widest line and lines x line step; zero for no text.
Vector2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth);

struct GlyphPlacement {
  char32_t codepoint = 0;
  Vector2 pen{0.0f, 0.0f};  // on the baseline, in the rectangle's local space
};

// Lines and glyph pens of `text` aligned in `rect`; with `truncate`, lines that do not
// fit fully inside the rectangle's height are left out.
void LayoutText(std::string_view text, const TextStyle& style, TextAnchor alignment, const Rect& rect, bool truncate,
                std::vector<TextLine>& lines, std::vector<GlyphPlacement>* glyphs);

}  // namespace engine
