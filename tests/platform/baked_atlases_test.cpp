// The atlases the build bakes: the glyph sheet and the built-in sprite atlases written and
// read back, bad baked files refused, and the build's own files the same as painting now.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/application.h"
#include "platform/builtin_sprites.h"
#include "platform/engine_fixture.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/glyph_sheet.h"
#include "platform/png_file.h"
#include "platform/ui_atlas_painter.h"

namespace engine {
namespace {

// Floats are compared exactly, with no tolerance, so a glyph has to survive being written and read
// back without any rounding.
bool SameGlyph(const GlyphSheet::Glyph& a, const GlyphSheet::Glyph& b) {
  return a.empty == b.empty && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.u0 == b.u0 &&
         a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1;
}

// The sheet's bytes under a glyph's rectangle.
std::vector<std::uint8_t> FieldOf(const GlyphSheet& sheet, const GlyphSheet::Glyph& g) {
  // Texture coordinates run from 0 to 1, so multiplying by the sheet's side gives texels.
  const int size = GlyphSheet::kSize;
  std::vector<std::uint8_t> out;
  // Adding 0.5 before the cast rounds to the nearest texel, where a bare cast would turn 49.999
  // into 49. The end row and column are exclusive, and bytes come out in increasing v, then
  // increasing u.
  for (int y = static_cast<int>(g.v0 * size + 0.5f); y < static_cast<int>(g.v1 * size + 0.5f); ++y)
    for (int x = static_cast<int>(g.u0 * size + 0.5f); x < static_cast<int>(g.u1 * size + 0.5f); ++x)
      out.push_back(sheet.pixels()[static_cast<std::size_t>(y) * size + static_cast<std::size_t>(x)]);
  return out;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: with a ending
// at u 0.25 and b starting there, b.u0 < a.u1 is false.
bool Overlap(const GlyphSheet::Glyph& a, const GlyphSheet::Glyph& b) {
  return a.u0 < b.u1 && b.u0 < a.u1 && a.v0 < b.v1 && b.v0 < a.v1;
}

class GlyphSheetTest : public ::testing::Test {
 protected:
  // A skip here returns from SetUp before stem is set, and gtest then does not run the test body,
  // so the tests can rely on both faces having glyphs.
  void SetUp() override {
    if (!Font::Regular().hasGlyphs() || !Font::Bold().hasGlyphs())
      GTEST_SKIP() << "fonts-comfortaa is not installed (scripts/setup)";
    // The stem has no extension; the table is found at stem plus ".txt", which the refusal test
    // below overwrites.
    stem = Files::Join(testing::FreshDirectory("glyph_sheet"), "glyphs");
  }
  std::string stem;
};

TEST_F(GlyphSheetTest, ASavedSheetLoadsBackGlyphForGlyphAndPacksNewOnesAfterIt) {
  GlyphSheet baked;
  // The positions matter below: 0 is the regular A, 2 the space, which has to come back empty, and
  // 3 the bold A, which has to differ from 0.
  const std::vector<std::pair<const Font*, char32_t>> glyphs = {
      {&Font::Regular(), U'A'}, {&Font::Regular(), U'g'}, {&Font::Regular(), U' '}, {&Font::Bold(), U'A'}};
  for (const auto& [font, c] : glyphs) baked.Get(*font, c);
  std::string error;
  ASSERT_TRUE(baked.Save(stem, &error)) << error;

  GlyphSheet loaded;
  ASSERT_TRUE(loaded.Load(stem, &error)) << error;
  std::vector<GlyphSheet::Glyph> old;
  for (const auto& [font, c] : glyphs) {
    // Copies go into old, so the later checks do not depend on references into a sheet that is
    // still packing glyphs.
    const GlyphSheet::Glyph& g = loaded.Get(*font, c);
    EXPECT_TRUE(SameGlyph(g, baked.Get(*font, c))) << static_cast<char>(c);
    // Matching coordinates alone would pass with a wrong image, so the bytes under the rectangle
    // are compared too.
    EXPECT_EQ(FieldOf(loaded, g), FieldOf(baked, g)) << static_cast<char>(c);
    old.push_back(g);
  }
  EXPECT_TRUE(old[2].empty);
  EXPECT_FALSE(SameGlyph(old[0], old[3])) << "the bold A is a glyph of its own";

  // A glyph the bake did not have lands beside the baked ones and leaves them be.
  const std::vector<std::uint8_t> before = FieldOf(loaded, old[0]);
  const GlyphSheet::Glyph fresh = loaded.Get(Font::Regular(), U'Z');
  ASSERT_FALSE(fresh.empty);
  // Empty glyphs are left out because they have no texels to protect.
  for (const GlyphSheet::Glyph& g : old) EXPECT_FALSE(!g.empty && Overlap(fresh, g));
  // Catches a new glyph whose bytes spill outside its own rectangle, which the overlap check
  // cannot see.
  EXPECT_EQ(FieldOf(loaded, old[0]), before);
}

TEST_F(GlyphSheetTest, BadBakedFilesAreRefusedAndLeaveAnEmptySheet) {
  GlyphSheet good;
  good.Get(Font::Regular(), U'A');
  std::string error;
  ASSERT_TRUE(good.Save(stem, &error)) << error;
  std::string table;
  ASSERT_TRUE(Files::Read(stem + ".txt", table));
  // Keeps the first line with its newline. If there were no newline, npos + 1 would wrap to 0 and
  // the header would be empty.
  const std::string header = table.substr(0, table.find('\n') + 1);

  // The cases built on the saved header have to be refused for their glyph line; the others
  // replace the header line itself.
  const struct {
    const char* what;
    std::string table;
  } cases[] = {
      {"another format", "something-else 1 1024 48 6 0 0 0\n"},
      {"another field size", "unpark-glyph-sheet 1 1024 32 6 0 0 0\n"},
      {"a glyph outside the sheet", header + "Comfortaa-Regular 66 1000 0 50 50 0 -40\n"},
      {"a line that is not a glyph", header + "Comfortaa-Regular 66 x\n"},
      {"rows beyond the image", "unpark-glyph-sheet 1 1024 48 6 0 900 60\n"},
  };
  for (const auto& c : cases) {
    // Only the table is replaced. Whatever else the good Save wrote stays in place, so the refusal
    // has to come from the table.
    ASSERT_TRUE(Files::WriteAtomic(stem + ".txt", c.table));
    GlyphSheet sheet;
    // Cleared so that the message of an earlier case cannot satisfy the check that this one set an
    // error.
    error.clear();
    EXPECT_FALSE(sheet.Load(stem, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    // Empty: the first glyph packed goes to the corner.
    EXPECT_EQ(sheet.Get(Font::Regular(), U'B').u0, 0.0f) << c.what;
  }
  GlyphSheet missing;
  EXPECT_FALSE(missing.Load(stem + "-none", &error));
  EXPECT_NE(error.find("-none"), std::string::npos) << error;
}

TEST(BuiltinAtlasesTest, SavedIconsKeepOnlyTheirPaintedRowsAndLoadBackWhole) {
  const int size = 1024;
  PaintedAtlases painted;
  painted.field.assign(static_cast<std::size_t>(size) * size, 0);
  painted.color.assign(static_cast<std::size_t>(size) * size * 4, 0);
  // One painted texel, at column 5 of row 10, is all the field holds; the colour atlas stays
  // blank.
  painted.field[static_cast<std::size_t>(10) * size + 5] = 200;  // row 10
  const std::string dir = testing::FreshDirectory("builtin_atlases");
  std::string error;
  ASSERT_TRUE(SaveBuiltinIcons(painted, dir, &error)) << error;
  PngPixels field;
  ASSERT_TRUE(ReadPng(Files::Join(dir, "ui.png"), 1, field));
  // Rows 0 to 10 make 11; the blank rows above them are not stored.
  EXPECT_EQ(field.height, 11);

  PaintedAtlases loaded;
  ASSERT_TRUE(LoadBuiltinIcons(dir, loaded, &error)) << error;
  // The vectors are compared whole, 1024 * 1024 bytes of field and four times that of colour, so
  // loading has to fill the rows that were not saved with zeros again.
  EXPECT_TRUE(loaded.field == painted.field);
  EXPECT_TRUE(loaded.color == painted.color);

  // An image of another width is not an atlas.
  ASSERT_TRUE(WritePng(Files::Join(dir, "ui.png"), {512, 4, 1, std::vector<std::uint8_t>(512 * 4, 1)}));
  EXPECT_FALSE(LoadBuiltinIcons(dir, loaded, &error));
  EXPECT_NE(error.find("ui.png"), std::string::npos) << error;
  EXPECT_FALSE(LoadBuiltinIcons(Files::Join(dir, "none"), loaded, &error));
}

// The build's baked files are what painting now gives: a painter or font change that
// the bake missed shows here.
TEST(BuiltinAtlasesTest, TheBuildsBakedAtlasesAreWhatPaintingNowGives) {
  if (!Font::Icons().hasGlyphs() || !Font::Regular().hasGlyphs()) GTEST_SKIP() << "fonts missing (scripts/setup)";
  const std::string dir = Files::Join(Application::streamingAssetsPath(), "atlases");
  PaintedAtlases baked;
  std::string error;
  ASSERT_TRUE(LoadBuiltinIcons(dir, baked, &error)) << error;
  PaintedAtlases painted = PaintBuiltinIcons();
  // This has to come before the shapes are painted into the same atlases, because the baked files
  // hold the icons alone.
  EXPECT_TRUE(baked.field == painted.field);
  // What a renderer starts with: those icons and the shapes, each in its own cells.
  const PaintedAtlases started = BuiltinAtlases();
  PaintBuiltinShapes(painted);
  EXPECT_TRUE(started.field == painted.field);
  EXPECT_TRUE(started.color == painted.color);
  // Every filled shape is there: its centre inside (rings are hollow, icons may be).
  for (const BuiltinSprite& s : BuiltinSprites::All()) {
    if (s.kind == BuiltinSpriteKind::Ring || s.kind == BuiltinSpriteKind::Icon) continue;
    const Rect r = BuiltinSprites::RectOf(s);
    // The index is row times atlas width plus column. The casts drop half texels: x 10 with width
    // 5 gives 12.5, so column 12.
    const std::size_t centre = static_cast<std::size_t>(r.y + r.height / 2) * BuiltinSprites::kAtlasSize +
                               static_cast<std::size_t>(r.x + r.width / 2);
    // The coin is looked up in the colour atlas, four bytes a texel with alpha last, and has to be
    // opaque. The other shapes are in the one-byte field, where a value above 128 lies inside the
    // outline.
    if (s.kind == BuiltinSpriteKind::Coin)
      EXPECT_EQ(started.color[centre * 4 + 3], 255) << s.name;
    else
      EXPECT_GT(started.field[centre], 128) << s.name;
  }

  GlyphSheet sheet;
  ASSERT_TRUE(sheet.Load(Files::Join(dir, "glyphs"), &error)) << error;
  for (const Font* font : {&Font::Regular(), &Font::Bold()}) {
    for (char32_t c : {U'0', U'W', U'g', U'?'}) {
      const GlyphSheet::Glyph& g = sheet.Get(*font, c);
      Font::Bitmap bitmap;
      // Uses the sheet's own size and padding, as any other values would give a bitmap that cannot
      // match byte for byte.
      font->RasterizeSdf(c, GlyphSheet::kBaseSize, GlyphSheet::kPadding, bitmap);
      // The sheet holds rows bottom up; the bitmap top down.
      std::vector<std::uint8_t> flipped;
      // A bitmap of three rows is appended as rows 2, 1, 0, the order in which FieldOf walks up
      // from v0.
      for (int row = bitmap.height - 1; row >= 0; --row)
        flipped.insert(flipped.end(), bitmap.pixels.begin() + row * bitmap.width,
                       bitmap.pixels.begin() + (row + 1) * bitmap.width);
      EXPECT_EQ(FieldOf(sheet, g), flipped) << font->name() << " " << static_cast<char>(c);
    }
  }
}

}  // namespace
}  // namespace engine
