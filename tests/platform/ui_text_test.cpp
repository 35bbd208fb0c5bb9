// Text measuring and line breaking with the game's font, and the estimate without it.
#include <gtest/gtest.h>

#include "platform/font.h"
#include "platform/layout_group.h"
#include "platform/text.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

// Checks how text is measured, broken into lines and placed as glyphs, using the installed font.
// Expected widths are summed from the font's own advances and kerning, so the numbers don't depend
// on one version of the face. Tests that need real glyphs share a fixture that skips them when the
// font is absent. The font estimate and the UTF-8 decoder are tested without it and run either
// way.
class TextTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // GTEST_SKIP returns from SetUp, so the canvas stays null, and the test body that would use it
    // is not run.
    if (!Font::Regular().hasGlyphs()) GTEST_SKIP() << "fonts-comfortaa is not installed (scripts/setup)";
    canvas = MakeCanvas("Canvas");
  }
  Text* MakeText(const std::string& s, Vector2 size, int fontSize = 40) {
    auto* text = RectTransform::Create("Text", canvas->transform(), {.sizeDelta = size})->gameObject()->AddComponent<Text>();
    text->SetText(s);
    text->SetFontSize(fontSize);
    return text;
  }
  // Sums the width the way the layout should: kerning with the previous character, then the
  // advance, with no kerning before the first. Each char is taken as one code point, so pass ASCII
  // only.
  static float Width(std::string_view s, float size) {
    const Font& f = Font::Regular();
    float w = 0;
    char32_t previous = 0;
    for (char c : s) {
      if (previous != 0) w += f.Kerning(previous, static_cast<char32_t>(c), size);
      w += f.Advance(static_cast<char32_t>(c), size);
      previous = static_cast<char32_t>(c);
    }
    return w;
  }
  std::vector<std::string> Lines(const Text* text) {
    std::vector<TextLine> lines;
    text->Layout(lines);
    std::vector<std::string> out;
    // A line is a half-open range of offsets into the text, so an empty line has begin equal to
    // end and gives an empty string.
    for (const TextLine& l : lines) out.push_back(text->text().substr(l.begin, l.end - l.begin));
    return out;
  }
  Canvas* canvas = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(TextTest, MeasuresWithTheFontsAdvancesAndKerning) {
  const Font& f = Font::Regular();
  EXPECT_GT(f.Advance(U'W', 40), f.Advance(U'i', 40));  // a proportional face
  EXPECT_FLOAT_EQ(f.Advance(U'A', 80), 2 * f.Advance(U'A', 40));
  Text* text = MakeText("LEVEL 12", {1000, 100});
  EXPECT_FLOAT_EQ(text->preferredWidth(), Width("LEVEL 12", 40));
  EXPECT_FLOAT_EQ(text->preferredHeight(), f.LineHeight(40));
  text->SetText("");
  // Empty text takes no height at all, not the height of one blank line.
  EXPECT_EQ(text->preferredSize(), Vector2(0, 0));
}

TEST_F(TextTest, LinesBreakAtSpacesNewlinesAndInsideLongWords) {
  const float oneTwo = Width("one two", 40);
  struct Case {
    const char* text;
    float width;
    Strings lines;
  };
  // The extra 1 in each width keeps float rounding from breaking a line that should just fit. A
  // trailing newline opens an empty last line, so "one\n" counts as two lines in the height check
  // too.
  const Case cases[] = {
      {"one two three", oneTwo + 1, {"one two", "three"}},
      {"one two   three", oneTwo + 1, {"one two", "three"}},  // spaces at the break are dropped
      {"one\ntwo", 1000, {"one", "two"}},
      {"one\n", 1000, {"one", ""}},
      {"abcdefgh", Width("abc", 40) + 1, {"abc", "def", "gh"}},
      {"one two three", Width("three", 40) + 1, {"one", "two", "three"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Text* text = MakeText(c.text, {c.width, 1000});
    EXPECT_EQ(Lines(text), c.lines);
    EXPECT_FLOAT_EQ(text->preferredHeight(), static_cast<float>(c.lines.size()) * text->style().LineStep());
    Object::DestroyImmediate(text->gameObject());
  }
  // Same string and width as the first case, which wrapped, so only the overflow mode can account
  // for the single line.
  Text* overflow = MakeText("one two three", {oneTwo + 1, 1000});
  overflow->horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(Lines(overflow), (Strings{"one two three"}));
}

TEST_F(TextTest, AlignmentPlacesTheBlockAndTruncationDropsWhatDoesNotFit) {
  Text* text = MakeText("ab\nabcd", {400, 300}, 50);
  text->alignment = TextAnchor::MiddleCenter;
  std::vector<TextLine> lines;
  std::vector<GlyphPlacement> glyphs;
  text->Layout(lines, &glyphs);
  // Two glyphs for "ab" and four for "abcd"; the newline gets none. Index 2 is therefore the first
  // glyph of the second line.
  ASSERT_EQ(glyphs.size(), 6u);
  const float step = text->style().LineStep();
  // Pens are relative to the centre of the rectangle, and each line is centred by its own width,
  // not by the widest line's.
  EXPECT_NEAR(glyphs[0].pen.x, -Width("ab", 50) / 2, 1e-3);
  EXPECT_NEAR(glyphs[2].pen.x, -Width("abcd", 50) / 2, 1e-3);
  EXPECT_NEAR(glyphs[0].pen.y - glyphs[2].pen.y, step, 1e-3);
  // The two lines' box is centred: its top is one line step above the centre.
  EXPECT_NEAR(glyphs[0].pen.y, step - Font::Regular().Ascent(50), 1e-3);

  // Room for one and a half lines: the second doesn't fit whole and is dropped. Vertical overflow
  // then brings it back in the same rectangle.
  RectTransform::Of(text->gameObject())->SetSizeDelta({400, step * 1.5f});
  text->Layout(lines);
  EXPECT_EQ(lines.size(), 1u);
  text->verticalOverflow = VerticalWrapMode::Overflow;
  text->Layout(lines);
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(TextTest, ControllingGroupSizesTextToItsPreferredWidth) {
  auto* row = MakePanel("Row", canvas->transform(), {.sizeDelta = {1000, 100}});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->childControlWidth = true;
  // With expansion on, the only child would be stretched towards the row's 1000, hiding its
  // preferred width.
  group->childForceExpandWidth = false;
  auto* label = RectTransform::Create("Label", row->transform())->gameObject()->AddComponent<Text>();
  label->SetText("+25");
  label->SetFontSize(60);
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(RectTransform::Of(label->gameObject())->size().x, Width("+25", 60));
}

TEST(FontEstimateTest, MissingFaceUsesTheDocumentedEstimate) {
  // Echo is turned off while a missing face is requested and back on at the end. The checks in
  // between are all EXPECT, which don't return early, so the last line is reached even when one
  // fails.
  Log::SetEcho(false);
  const Font& f = Font::Get("No-Such-Face");
  EXPECT_FALSE(f.hasGlyphs());
  // The estimate scales with the size: 0.55 of it for a letter, 0.3 for a space, 1.15 for the line
  // height, and no kerning.
  EXPECT_FLOAT_EQ(f.Advance(U'x', 100), 55);
  EXPECT_FLOAT_EQ(f.Advance(U' ', 100), 30);
  EXPECT_FLOAT_EQ(f.LineHeight(100), 115);
  EXPECT_FLOAT_EQ(f.Kerning(U'A', U'V', 100), 0);
  Font::Bitmap bitmap;
  f.Rasterize(U'x', 20, bitmap);
  EXPECT_TRUE(bitmap.pixels.empty());
  Log::SetEcho(true);
}

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF\xC3";
  std::vector<char32_t> out;
  // The loop has no increment of its own: DecodeUtf8 moves i forward. It must do so for malformed
  // bytes too, or this would never end. Here 0xFF can't start a sequence and the final 0xC3 lacks
  // its second byte, so each yields one U+FFFD.
  for (std::size_t i = 0; i < text.size();) out.push_back(DecodeUtf8(text, i));
  EXPECT_EQ(out, (std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\U0001F600', U'\uFFFD', U'\uFFFD'}));
}

}  // namespace
}  // namespace engine
