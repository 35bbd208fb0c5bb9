// The skins as content: every product of the shipped catalogue has the templates and
// pictures it names, the level database lists a template for every skin id of the
// catalogue, and the skins differ in shape (cars) and in place (environments). And the
// shipped assets' texts are printable ASCII, all the page's fonts hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "game/game_fixture.h"
#include "level/level_database_loader.h"
#include "meta/store_controller.h"
#include "meta/store_database_loader.h"
#include "platform/files.h"
#include "platform/sprite.h"
#include "platform/templates.h"
#include "scene/car_skin_meshes.h"
#include "scene/low_poly_meshes.h"

namespace {

using Korvane::UI::BehaviourType;
using Korvane::UI::StoreProductType;

int RealProducts(const Korvane::UI::StoreDatabase& db, StoreProductType type) {
  int n = 0;
  for (const auto& p : db.Products()) n += p->Type() == type && p->BehaviourType() != BehaviourType::Dummy;
  return n;
}

// Every string of the data assets (names, titles, ids), key or value, in printable ASCII:
// the page's font subsets and the baked glyph sheet hold no other characters.
void ExpectPrintableAscii(const nlohmann::json& value, const std::string& where) {
  const auto check = [&where](const std::string& text) {
    for (unsigned char c : text) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << where << ": \"" << text << "\"";
  };
  if (value.is_string()) check(value.get_ref<const std::string&>());
  if (value.is_object())
    for (const auto& [key, item] : value.items()) {
      check(key);
      ExpectPrintableAscii(item, where);
    }
  if (value.is_array())
    for (const auto& item : value) ExpectPrintableAscii(item, where);
}

TEST(SkinContentTest, TheDataAssetsTextsArePrintableAscii) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(UNPARK_SOURCE_ASSETS)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".json" || name == "levels.json") continue;  // no texts, and 2.5 MB
    std::string text;
    ASSERT_TRUE(engine::Files::Read(entry.path().string(), text)) << name;
    ExpectPrintableAscii(nlohmann::json::parse(text), name);
    ++files;
  }
  EXPECT_GT(files, 5);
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

// A mesh's shape and colours in a few numbers (enough to tell two models apart).
std::tuple<int, float, float, float, float> Signature(engine::MeshHandle handle) {
  const engine::Mesh* mesh = engine::Meshes::Get(handle);
  float colours = 0.0f;
  for (const engine::Color& c : mesh->colors) colours += c.r + 2.0f * c.g + 3.0f * c.b;
  return {mesh->vertexCount(), mesh->bounds.size().x, mesh->bounds.size().y, mesh->bounds.size().z, colours};
}

TEST_F(SkinContentGameTest, EveryCarSkinHasAModelOfItsOwnForEveryCarKind) {
  Launch();
  for (auto [width, length] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}}) {
    std::set<std::tuple<int, float, float, float, float>> models;
    for (int skin = 0; skin < CarSkinMeshes::kSkinCount; ++skin) {
      const engine::MeshHandle mesh = width >= 2 ? LowPolyMeshes::Lorry(width, length, skin) : LowPolyMeshes::Car(width, length, skin);
      EXPECT_TRUE(engine::Meshes::Get(mesh)->Validate().empty()) << skin;
      models.insert(Signature(mesh));
    }
    EXPECT_EQ(static_cast<int>(models.size()), CarSkinMeshes::kSkinCount) << width << "x" << length;
  }
}

TEST_F(SkinContentGameTest, EachEnvironmentIsAPlaceOfItsOwn) {
  Launch();
  struct Piece {
    const char* what;
    engine::MeshHandle (*mesh)(int skin);
  };
  const Piece pieces[] = {{"cone", [](int s) { return LowPolyMeshes::Cone(s); }},
                          {"block", [](int s) { return LowPolyMeshes::Block(1, 2, s); }},
                          {"tree", [](int s) { return LowPolyMeshes::Tree(s, 0); }},
                          {"house", [](int s) { return LowPolyMeshes::Building(0, s); }},
                          {"ground", [](int s) { return LowPolyMeshes::Flat("G" + std::to_string(s), 0, 0, 1, 1, 0, LowPolyMeshes::ThemeFor(s).ground); }}};
  for (const Piece& piece : pieces) {
    std::set<std::tuple<int, float, float, float, float>> models;
    for (int skin = 9; skin <= 13; ++skin) models.insert(Signature(piece.mesh(skin)));
    EXPECT_EQ(models.size(), 5u) << "every place has its own " << piece.what;
  }
}

}  // namespace
