// Text measuring and layout in the rectangle.
#include "platform/text.h"

#include "platform/font.h"
#include "platform/rect_transform.h"

namespace engine {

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

float Text::preferredWidth() const {
  TextStyle s = style();
  s.wrap = false;
  return MeasureText(text_, s, 0.0f).x;
}

float Text::preferredHeight() const {
  const RectTransform* rt = rectTransform();
  return MeasureText(text_, style(), rt != nullptr ? rt->size().x : 0.0f).y;
}

void Text::Layout(std::vector<TextLine>& lines, std::vector<GlyphPlacement>* glyphs) const {
  const RectTransform* rt = rectTransform();
  const Rect r = rt != nullptr ? rt->rect() : Rect{};
  LayoutText(text_, style(), alignment, r, verticalOverflow == VerticalWrapMode::Truncate, lines, glyphs);
}

}  // namespace engine
