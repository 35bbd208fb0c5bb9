// The skins as content: every product of the shipped catalogue has the templates and
// pictures it names, the level database lists a template for every skin id of the
// catalogue, and the skins differ in shape (cars) and in place (environments).
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "game/game_fixture.h"
#include "level/level_database_loader.h"
#include "meta/store_controller.h"
#include "meta/store_database_loader.h"
#include "platform/files.h"
#include "platform/sprite.h"
#include "platform/templates.h"
#include "scene/car_skin_meshes.h"
#include "scene/environment_skin_meshes.h"

namespace {

using Korvane::UI::BehaviourType;
using Korvane::UI::StoreProductType;

int RealProducts(const Korvane::UI::StoreDatabase& db, StoreProductType type) {
  int n = 0;
  for (const auto& p : db.Products()) n += p->Type() == type && p->BehaviourType() != BehaviourType::Dummy;
  return n;
}

TEST(SkinContentTest, TheLevelDatabaseHasATemplateForEverySkinOfTheCatalogue) {
  const auto db = Korvane::UI::LoadStoreDatabase(engine::Files::Join(UNPARK_SOURCE_ASSETS, "store_database.json"));
  for (const char* file : {"levels.json", "levels_handmade.json"}) {
    const LevelDatabase levels = LoadLevelDatabase(engine::Files::Join(UNPARK_SOURCE_ASSETS, file));
    EXPECT_EQ(levels.CarSkinsCount(), RealProducts(*db, StoreProductType::CharacterSkin)) << file;
    EXPECT_EQ(levels.EnvironmentSkinsCount(), RealProducts(*db, StoreProductType::EnvironmentSkin)) << file;
  }
}

using SkinContentGameTest = game_testing::GameTest;

TEST_F(SkinContentGameTest, EveryProductsTemplatesAndPicturesExistInTheGame) {
  Launch();
  for (const auto& product : Korvane::UI::StoreController::Database()->Products()) {
    SCOPED_TRACE(product->ProductName());
    for (const std::string& sprite : {product->UnlockedIcon(), product->LockedIcon(), product->PreviewSprite()})
      EXPECT_TRUE(engine::Sprites::Contains(sprite)) << sprite;
    if (product->BehaviourType() != BehaviourType::Dummy) {
      EXPECT_TRUE(engine::Templates::Has(product->SkinPrefab()));
    }
  }
  EXPECT_TRUE(UnregisteredTemplates(GameController::LevelDatabase()).empty());
}

TEST(SkinContentTest, EveryCarSkinHasAShapeOfItsOwnForEveryCarKind) {
  for (auto [width, length] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}}) {
    std::set<std::tuple<int, float, float>> shapes;
    for (int skin = 0; skin < CarSkinMeshes::kSkinCount; ++skin) {
      engine::Mesh mesh = width >= 2 ? CarSkinMeshes::Lorry(width, length, skin) : CarSkinMeshes::Car(width, length, skin);
      EXPECT_TRUE(mesh.Validate().empty()) << mesh.Validate();
      mesh.RecalculateBounds();
      shapes.insert({mesh.vertexCount(), mesh.bounds.size().y, mesh.bounds.size().x});
    }
    EXPECT_EQ(static_cast<int>(shapes.size()), CarSkinMeshes::kSkinCount) << width << "x" << length;
  }
}

TEST_F(SkinContentGameTest, EachEnvironmentIsAPlaceOfItsOwn) {
  Launch();
  std::set<std::tuple<float, float, float>> cones;
  for (int skin = 9; skin <= 13; ++skin) {
    const EnvironmentSkinMeshes::ObstacleColors colors = EnvironmentSkinMeshes::ObstaclesOf(skin);
    cones.insert({colors.cone.r, colors.cone.g, colors.cone.b});
  }
  EXPECT_EQ(cones.size(), 5u) << "the cones of every place differ";
  // The desert and the park bring their own scenery.
  struct Case {
    int skin;
    std::vector<std::string> pieces;
    const char* absent;  // a piece of the other places
  };
  for (const Case& c : {Case{12, {"Building", "Rock", "Cactus"}, "Tree"}, Case{13, {"Hedge", "Tree", "Bench"}, "Building"}}) {
    engine::GameObject* environment = engine::Instantiate("Environment_" + std::to_string(c.skin));
    ASSERT_NE(environment, nullptr);
    std::set<std::string> names;
    std::vector<engine::Transform*> open{environment->transform()};
    while (!open.empty()) {
      engine::Transform* t = open.back();
      open.pop_back();
      names.insert(t->gameObject()->name());
      for (engine::Transform* child : t->children()) open.push_back(child);
    }
    for (const std::string& piece : c.pieces) EXPECT_TRUE(names.count(piece)) << c.skin << " " << piece;
    EXPECT_FALSE(names.count(c.absent)) << c.skin;
  }
}

}  // namespace
