// The built-in sprite table: every sprite fits its atlas without touching another (the
// window backend paints them there), and registration makes them all findable.
#include <gtest/gtest.h>

#include <string>

#include "platform/builtin_sprites.h"
#include "platform/engine_fixture.h"
#include "platform/sprite.h"

namespace engine {
namespace {

using BuiltinSpritesTest = testing::EngineTest;

TEST_F(BuiltinSpritesTest, SpritesFitTheirAtlasApartWithTheirFieldAroundThem) {
  const auto all = BuiltinSprites::All();
  const float size = static_cast<float>(BuiltinSprites::kAtlasSize), pad = static_cast<float>(BuiltinSprites::kSpread);
  // A sprite's cell: its rectangle and the spread of its field around it.
  const auto cell = [pad](const BuiltinSprite& s) {
    const Rect r = BuiltinSprites::RectOf(s);
    return Rect{r.x - pad, r.y - pad, r.width + 2.0f * pad, r.height + 2.0f * pad};
  };
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Rect a = cell(all[i]);
    EXPECT_TRUE(a.xMin() >= 0.0f && a.yMin() >= 0.0f && a.xMax() <= size && a.yMax() <= size) << all[i].name;
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      if (std::string(BuiltinSprites::AtlasOf(all[i])) != BuiltinSprites::AtlasOf(all[j])) continue;
      const Rect b = cell(all[j]);
      const bool apart = a.xMax() <= b.xMin() || b.xMax() <= a.xMin() || a.yMax() <= b.yMin() || b.yMax() <= a.yMin();
      EXPECT_TRUE(apart) << all[i].name << " and " << all[j].name;
    }
    if (all[i].dropShadow) {
      EXPECT_NE(BuiltinSprites::Find(std::string(all[i].name) + "_shadow"), nullptr) << all[i].name;
    }
  }
}

TEST_F(BuiltinSpritesTest, RegisteredSpritesAreTheShapesWithRoundCornersWhenSliced) {
  BuiltinSprites::Register();
  for (const BuiltinSprite& s : BuiltinSprites::All()) EXPECT_TRUE(Sprites::Contains(s.name)) << s.name;
  const Sprite* button = Sprites::Find("ui/button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->rect.width, 128.0f);  // the shape alone, without its field
  EXPECT_GT(button->border.x, 40.0f);     // the corner stays round when sliced
}

}  // namespace
}  // namespace engine
