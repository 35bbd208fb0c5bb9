// The store's pictures painted from the models: every product has its pictures in the
// atlas, a car's icon shows the car (opaque in the middle, clear in the corners), the
// locked icon is its dark silhouette, skins and places differ, and the sprites point at
// the painted rectangles; painted ahead in bands over frames, and finished at once from
// any point when a picture is needed first, the atlas is the same to the bit.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "meta/store_controller.h"
#include "platform/sprite.h"
#include "scene/store_picture_painter.h"
#include "scene/store_pictures.h"

namespace {

using StorePicturesTest = game_testing::GameTest;

struct Pixel {
  int r, g, b, a;
};

Pixel At(const StorePicturePainter::Atlas& atlas, const engine::Sprite& sprite, float u, float v) {
  const int x = static_cast<int>(sprite.rect.x + u * (sprite.rect.width - 1));
  const int y = static_cast<int>(sprite.rect.y + v * (sprite.rect.height - 1));
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas.width) + static_cast<std::size_t>(x)) * 4;
  return {atlas.rgba[i], atlas.rgba[i + 1], atlas.rgba[i + 2], atlas.rgba[i + 3]};
}

// Opaque pixels of the sprite, and their mean brightness.
std::pair<int, int> Coverage(const StorePicturePainter::Atlas& atlas, const engine::Sprite& sprite) {
  int opaque = 0, brightness = 0;
  for (float v = 0.0f; v <= 1.0f; v += 1.0f / 32.0f)
    for (float u = 0.0f; u <= 1.0f; u += 1.0f / 32.0f) {
      const Pixel p = At(atlas, sprite, u, v);
      if (p.a > 200) {
        ++opaque;
        brightness += (p.r + p.g + p.b) / 3;
      }
    }
  return {opaque, opaque > 0 ? brightness / opaque : 0};
}

TEST_F(StorePicturesTest, EveryProductsPicturesArePaintedFromItsModel) {
  Launch();
  const StorePicturePainter::Atlas* atlas = StorePictures::Painted();
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(atlas->rgba.size(), static_cast<std::size_t>(atlas->width * atlas->height * 4));
  std::set<std::pair<int, int>> icons;
  for (const auto& product : Korvane::UI::StoreController::Database()->Products()) {
    if (product->BehaviourType() == Korvane::UI::BehaviourType::Dummy) continue;
    SCOPED_TRACE(product->ProductName());
    const engine::Sprite* icon = engine::Sprites::Find(product->UnlockedIcon());
    const engine::Sprite* locked = engine::Sprites::Find(product->LockedIcon());
    const engine::Sprite* preview = engine::Sprites::Find(product->PreviewSprite());
    ASSERT_TRUE(icon && locked && preview);
    EXPECT_EQ(icon->atlas, StorePictures::kAtlas);
    const auto [covered, bright] = Coverage(*atlas, *icon);
    EXPECT_GT(covered, 150) << "the model fills the middle";
    EXPECT_EQ(At(*atlas, *icon, 0.0f, 0.0f).a, 0) << "clear corners";
    const auto [lockedCovered, lockedBright] = Coverage(*atlas, *locked);
    EXPECT_NEAR(lockedCovered, covered, covered / 10) << "the same outline";
    EXPECT_LT(lockedBright, 60) << "a dark silhouette";
    EXPECT_GT(bright, lockedBright + 40);
    EXPECT_GT(Coverage(*atlas, *preview).first, 200);
    icons.insert({covered, bright});
  }
  EXPECT_EQ(icons.size(), 13u) << "every skin and place looks different";
}

TEST_F(StorePicturesTest, PaintingAheadGivesTheSameAtlasFromWhereverItIsFinished) {
  Launch();
  const std::vector<StorePictures::Picture> pictures = StorePictures::List(*Korvane::UI::StoreController::Database());
  const StorePicturePainter::Atlas whole = StorePicturePainter::Paint(pictures);
  // Zero budget: one band per call. 0 (all at once), inside the first picture, across a
  // picture's end, deep in a preview, and everything ahead.
  for (const int calls : {0, 1, 5, 150, 100000}) {
    SCOPED_TRACE(calls);
    StorePictures::Register(*Korvane::UI::StoreController::Database());  // starts over
    bool finished = false;
    for (int i = 0; i < calls && !finished; ++i) finished = StorePictures::PaintAhead(0.0);
    EXPECT_EQ(finished, calls == 100000);
    const StorePicturePainter::Atlas* atlas = StorePictures::Painted();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->width, whole.width);
    EXPECT_EQ(atlas->height, whole.height);
    EXPECT_TRUE(atlas->rgba == whole.rgba);
    EXPECT_TRUE(StorePictures::PaintAhead(0.0)) << "nothing left to paint";
  }
}

}  // namespace
