// A UI text: a string drawn in one of the game's fonts, aligned in its rectangle, with
// the measuring that layout uses (see text_layout.h for the line rules).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphic.h"
#include "platform/text_layout.h"
#include "platform/ui_types.h"

namespace engine {

class Font;

enum class FontStyle { Normal = 0, Bold = 1 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text final : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // Em size in canvas units.
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }
  FontStyle fontStyle = FontStyle::Normal;
  // A face of its own (Font::Get); null: the game's face for fontStyle.
  const Font* font = nullptr;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // A soft shadow the window backend draws under the glyphs (readable over the scene):
  // its offset in canvas units (none while zero) and colour (alpha times the text's).
  Vector2 shadowOffset{0.0f, 0.0f};
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.45f};

  const Font& activeFont() const;
  TextStyle style() const;
  // Width of the widest line without wrapping.
  float preferredWidth() const;
  // Height of the lines when wrapped at the rectangle's current width.
  float preferredHeight() const;
  Vector2 preferredSize() const override { return {preferredWidth(), preferredHeight()}; }

  // The lines (and, when asked, the glyph pens) as drawn in the current rectangle.
  void Layout(std::vector<TextLine>& lines, std::vector<GlyphPlacement>* glyphs = nullptr) const;

 private:
  // The last measurement and what it was made from: layout asks every frame.
  struct Measurement {
    std::uint32_t version = 0;
    const Font* font = nullptr;
    int fontSize = 0;
    float lineSpacing = 0.0f;
    bool wrap = false;
    float width = 0.0f;
    Vector2 size{0.0f, 0.0f};
  };
  Vector2 Measure(Measurement& cache, bool wrap, float width) const;

  std::string text_;
  int fontSize_ = 14;
  std::uint32_t version_ = 1;  // moves on with every new text
  mutable Measurement unwrapped_, wrapped_;
};

}  // namespace engine
