// Text measuring and layout in the rectangle.
#include "platform/text.h"

#include "platform/font.h"
#include "platform/rect_transform.h"

namespace engine {

// Turns a text's settings into a TextStyle for the shared measuring and layout code. Measurements
// are compared with their inputs on each query instead of being invalidated by setters, because
// settings such as font and lineSpacing are public fields that change without notice.
const Font& Text::activeFont() const {
  if (font != nullptr) return *font;
  return fontStyle == FontStyle::Bold ? Font::Bold() : Font::Regular();
}

TextStyle Text::style() const {
  TextStyle s;
  s.font = &activeFont();
  s.fontSize = static_cast<float>(fontSize_);
  s.lineSpacing = lineSpacing;
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  return s;
}

void Text::SetText(std::string text) {
  // An equal string keeps the version, so both cached measurements stay valid.
  if (text == text_) return;
  text_ = std::move(text);
  ++version_;
}

Vector2 Text::Measure(Measurement& cache, bool wrap, float width) const {
  TextStyle s = style();
  s.wrap = wrap;
  const bool same = cache.version == version_ && cache.font == s.font && cache.fontSize == fontSize_ &&
                    cache.lineSpacing == lineSpacing && cache.wrap == wrap && cache.width == width;
  if (!same) cache = {version_, s.font, fontSize_, lineSpacing, wrap, width, MeasureText(text_, s, width)};
  return cache.size;
}

// Unwrapped measuring does not use the width; a constant 0 keeps a resized rectangle from forcing
// a new measurement.
float Text::preferredWidth() const { return Measure(unwrapped_, false, 0.0f).x; }

float Text::preferredHeight() const {
  const RectTransform* rt = rectTransform();
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  // Height has its own cache, so alternating width and height queries do not evict each other.
  return Measure(wrapped_, wrap, wrap && rt != nullptr ? rt->size().x : 0.0f).y;
}

void Text::Layout(std::vector<TextLine>& lines, std::vector<GlyphPlacement>* glyphs) const {
  const RectTransform* rt = rectTransform();
  const Rect r = rt != nullptr ? rt->rect() : Rect{};
  LayoutText(text_, style(), alignment, r, verticalOverflow == VerticalWrapMode::Truncate, lines, glyphs);
}

}  // namespace engine
