// The store catalogue: reading the asset (and what a damaged one loses), the listings by
// page and type, and the shipped catalogue's shape.
#include <gtest/gtest.h>

#include "meta/environment_skin_product.h"
#include "meta/store_database_loader.h"
#include "platform/application.h"
#include "platform/engine_fixture.h"
#include "platform/files.h"

namespace Korvane::UI {
namespace {

// Parses catalogue text, or loads a catalogue file, and checks the products, prices and issues
// that come out. Inline JSON covers a complete catalogue and one bad product at a time, a broken
// file covers the loader's fallback, and the shipped asset is held to the rules its content must
// follow. Listings hold product pointers, so they are reduced to ids here, which lets a single
// comparison check both membership and order.
std::vector<int> Ids(const StoreDatabase::ProductList& list) {
  std::vector<int> ids;
  for (const StoreProduct* p : list) ids.push_back(p->ID());
  return ids;
}

// Between them the four entries cover both tabs, both pages and the three product classes. Skins
// take their type from their class, while the placeholder has to name its own. Entries 9 and 1
// leave out names and icons, which must not raise an issue.
constexpr const char* kCatalogue = R"({
  "characterSkinPrice": 300, "environmentSkinPrice": 500, "coinsForAdsAmount": 100,
  "products": [
    {"class": "CharacterSkinProduct", "id": 0, "productName": "Classic", "page": "Page1", "isDefault": true,
     "storeBackgroundColor": "#FF8000", "unlockedIcon": "a", "lockedIcon": "b", "previewSprite": "c",
     "skinPrefab": "Car_1x3_skin0", "specialFields": [{"name": "trim", "value": "chrome"}]},
    {"class": "EnvironmentSkinProduct", "id": 9, "page": "Page1", "isDefault": true, "rotateOnCreate": true},
    {"class": "CharacterSkinProduct", "id": 1, "page": "Page2"},
    {"class": "CommingSoonProduct", "id": 100, "type": "EnvironmentSkin", "page": "Page2"}
  ]})";

TEST(StoreDatabaseTest, ReadsEveryFieldAndListsByPageAndType) {
  StoreDatabaseLoad load = ParseStoreDatabase(kCatalogue, "store.json");
  ASSERT_TRUE(load.parsed);
  EXPECT_TRUE(load.issues.empty()) << load.issues.front().Text();
  const StoreDatabase& db = *load.database;
  ASSERT_EQ(db.Products().size(), 4u);
  const StoreProduct& classic = *db.Products()[0];
  EXPECT_EQ(classic.ProductName(), "Classic");
  // Hex 80 is 128, so green is 128/255, and a six-digit colour gets alpha 1.
  EXPECT_EQ(classic.StoreBackgroundColor(), engine::Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
  EXPECT_EQ(classic.SkinPrefab(), "Car_1x3_skin0");
  EXPECT_EQ(classic.GetSpecialFieldValue("trim"), "chrome");
  // The cast is to a reference, so a product built as another class throws std::bad_cast and fails
  // the test.
  EXPECT_TRUE(dynamic_cast<const EnvironmentSkinProduct&>(*db.Products()[1]).rotateOnCreate);
  EXPECT_EQ(db.Products()[3]->Type(), StoreProductType::EnvironmentSkin);
  EXPECT_EQ(db.Products()[3]->BehaviourType(), BehaviourType::Dummy);

  EXPECT_EQ(db.GetProductPrice(StoreProductType::CharacterSkin), 300);
  EXPECT_EQ(db.GetProductPrice(StoreProductType::EnvironmentSkin), 500);
  EXPECT_EQ(db.CoinsForAdsAmount(), 100);
  // Page2 also holds placeholder 100, but its type is EnvironmentSkin, so the car listing leaves
  // it out; the untyped listing below returns both in catalogue order.
  EXPECT_EQ(Ids(db.GetProductsByPage(StorePageName::Page2, StoreProductType::CharacterSkin)), (std::vector<int>{1}));
  EXPECT_EQ(Ids(db.GetAllProductsByPage(StorePageName::Page2)), (std::vector<int>{1, 100}));
  // The result is indexed from zero: element 0 is Page1 and element 1 is Page2.
  const auto byPage = db.GetProductsByPageDictionary(StoreProductType::EnvironmentSkin);
  EXPECT_EQ(Ids(byPage[0]), (std::vector<int>{9}));
  EXPECT_EQ(Ids(byPage[1]), (std::vector<int>{100}));
  // The placeholder gives the environment tab its second page.
  EXPECT_EQ(db.GetPagesAmountPerProducts(), (std::vector<int>{2, 2}));
}

TEST(StoreDatabaseTest, ABadProductIsReportedWithItsLineAndTheRestLoads) {
  struct Case {
    const char* product;
    const char* message;  // part of the one issue
    // A wrong class or id costs the whole product, since nothing could refer to it reliably; a bad
    // colour, page or type costs just that field.
    bool loaded;          // the product is still in the catalogue
  };
  const Case cases[] = {
      {R"({"class": "HatProduct", "id": 3})", "expected CharacterSkinProduct", false},
      {R"({"class": "CharacterSkinProduct"})", "missing", false},
      {R"({"class": "CharacterSkinProduct", "id": 0})", "id 0 is used by an earlier product", false},
      {R"({"class": "EnvironmentSkinProduct", "id": 4})", "environment skin ids start at 9", false},
      {R"({"class": "CharacterSkinProduct", "id": -1})", "cannot be negative", false},
      {R"({"class": "CharacterSkinProduct", "id": 3, "storeBackgroundColor": "pink"})", "expected \"#RRGGBB\"", true},
      {R"({"class": "CharacterSkinProduct", "id": 3, "page": "Page3"})", "expected Page1 or Page2", true},
      {R"({"class": "CharacterSkinProduct", "id": 3, "type": "EnvironmentSkin"})", "comes with its class", true},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("{\"characterSkinPrice\": 1, \"environmentSkinPrice\": 2, \"coinsForAdsAmount\": 3,\n"
                                         "\"products\": [\n{\"class\": \"CharacterSkinProduct\", \"id\": 0},\n") +
                             c.product + "\n]}";
    StoreDatabaseLoad load = ParseStoreDatabase(text, "store.json");
    // Exactly one issue: a single mistake must not set off follow-up reports. ASSERT also stops
    // the test before issues[0] is read from an empty list.
    ASSERT_EQ(load.issues.size(), 1u) << c.product;
    EXPECT_EQ(load.issues[0].line, 4) << c.product;
    EXPECT_NE(load.issues[0].Text().find(c.message), std::string::npos) << load.issues[0].Text();
    EXPECT_EQ(load.database->Products().size(), c.loaded ? 2u : 1u) << c.product;
    // The last product is the good one when the case was dropped and the case's own when it was
    // kept. For the final case this shows that the class decides the type, not the contradicting
    // "type" field.
    EXPECT_EQ(load.database->Products().back()->Type(), StoreProductType::CharacterSkin) << c.product;
  }
}

using StoreDatabaseFileTest = engine::testing::EngineTest;

TEST_F(StoreDatabaseFileTest, AFileThatIsNotJsonGivesAnEmptyCatalogueAndStays) {
  const std::string path = engine::Files::Join(dataDir, "store_database.json");
  // The text breaks off inside a product, so the JSON parser fails on the file as a whole rather
  // than on one entry.
  ASSERT_TRUE(engine::Files::WriteAtomic(path, "{\"products\": [\n  {\"class\": \n"));
  std::unique_ptr<StoreDatabase> db = LoadStoreDatabase(path);
  EXPECT_TRUE(db->Products().empty());
  // Unlike a damaged save file, which is set aside under a new name, the asset must still be at
  // its path after the failed load.
  EXPECT_TRUE(engine::Files::Exists(path)) << "a shipped asset is never moved";
}

// The shipped catalogue: real skins on both pages of both tabs, ids as the content
// contract gives them (car skins 0, 1, 2, ...; environment skins 9, 10, ...), one
// default per tab, and placeholders only on second pages.
TEST(StoreDatabaseTest, TheShippedCatalogueHasRealSkinsOnEveryPageOfBothTabs) {
  std::unique_ptr<StoreDatabase> db =
      LoadStoreDatabase(engine::Files::Join(UNPARK_SOURCE_ASSETS, StoreDatabase::kFileName));
  ASSERT_FALSE(db->Products().empty());
  for (int t = 0; t < kStoreProductTypeCount; ++t) {
    const auto type = static_cast<StoreProductType>(t);
    // Each kind has its own id range, so the expected sequence starts at 0 for cars and at
    // kFirstEnvironmentSkinId for environments.
    const int first = type == StoreProductType::CharacterSkin ? 0 : kFirstEnvironmentSkinId;
    int next = first, defaults = 0;
    for (const auto& p : db->Products()) {
      // Placeholders are skipped because their ids, such as 100, lie outside the run of real skins
      // and they need no icons or prefab.
      if (p->Type() != type || p->BehaviourType() == BehaviourType::Dummy) continue;
      // The expected id moves on with each real skin, so both a gap and a swapped order in the
      // catalogue fail here.
      EXPECT_EQ(p->ID(), next++) << "ids of a kind follow each other";
      defaults += p->IsDefault();
      // The test fails if any one of the four names is empty, and the message gives the id of the
      // skin concerned.
      EXPECT_FALSE(p->UnlockedIcon().empty() || p->LockedIcon().empty() || p->PreviewSprite().empty() ||
                   p->SkinPrefab().empty())
          << p->ID();
    }
    EXPECT_EQ(defaults, 1) << ToString(type);
    const auto pages = db->GetProductsByPageDictionary(type);
    for (int page = 0; page < kStorePageCount; ++page) {
      int real = 0;
      // The comparison adds 1 for a real skin and 0 for a placeholder.
      for (const StoreProduct* p : pages[page]) real += p->BehaviourType() != BehaviourType::Dummy;
      EXPECT_GE(real, 2) << ToString(type) << " page " << page + 1;
      if (page == 0) {
        // The two counts match only when the page has no placeholder; the second page is allowed
        // to have some.
        EXPECT_EQ(real, static_cast<int>(pages[page].size())) << "no placeholder on a full page";
      }
    }
  }
}

}  // namespace
}  // namespace Korvane::UI
