// The store model: first-launch defaults, selection, unlocking and buying, random locked
// draws, and the save file across relaunches, damage and refused writes.
#include <algorithm>
#include <filesystem>
#include <set>

#include "meta/comming_soon_product.h"
#include "meta/store_fixture.h"
#include "meta/store_save_data.h"
#include "platform/log.h"

namespace Korvane::UI::testing {
namespace {

using engine::Log;

class StoreControllerTest : public StoreTest {
 protected:
  // Ids of the products raised by OnProductSelected, in order.
  std::vector<int> selections;
  void ListenToSelections() {
    StoreController::OnProductSelected().Add([this](StoreProduct* p) { selections.push_back(p->ID()); });
  }
};

TEST_F(StoreControllerTest, FirstLaunchUnlocksEveryDefaultAndSelectsTheLastOfEachKind) {
  Car(0, true);
  Car(1, true);
  Car(2);
  Env(9, true);
  Env(10);
  ListenToSelections();
  StartStore();

  EXPECT_TRUE(StoreController::IsInitialized());
  EXPECT_TRUE(Log::Contains("[Store Database]: Initialized!"));
  EXPECT_TRUE(Log::Contains("[Store Module] Default skins initialization."));
  EXPECT_EQ(Unlocked(), (std::vector<int>{0, 1, 9}));
  EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 1);
  EXPECT_EQ(StoreController::SelectedEnvironmentSkinId(), 9);
  // Car 0 equals the starting selection (0): unlocked, but no selection event.
  EXPECT_EQ(selections, (std::vector<int>{1, 9}));
  EXPECT_EQ(OnDisk(), StoreController::savedData());

  Log::Take();
  Relaunch();
  EXPECT_FALSE(Log::Contains("[Store Module] Default skins initialization."));
  EXPECT_EQ(Unlocked(), (std::vector<int>{0, 1, 9}));
}

TEST_F(StoreControllerTest, ACatalogueWithoutDefaultsLogsAndStartsWithNothingUnlocked) {
  Car(0);
  Env(9);
  StartStore();
  EXPECT_TRUE(Log::Contains(
      "[Store Module]: No default skins was found. You probably need to add at least one. Default skins will be "
      "unlocked and selected on the first launch."));
  EXPECT_TRUE(Unlocked().empty());
  EXPECT_EQ(StoreController::GetRandomLockedProduct(StoreProductType::CharacterSkin)->ID(), 0);
}

TEST_F(StoreControllerTest, OnlyAnUnlockedProductOtherThanTheSelectionCanBeSelected) {
  Car(0, true);
  TestSkin* locked = Car(1);
  TestSkin* owned = Car(2);
  auto* placeholder = Add<CommingSoonProduct>(100, StoreProductType::CharacterSkin);
  Env(9, true);
  StartStore();
  StoreController::savedData().UnlockProduct(owned->ID());
  StoreController::savedData().UnlockProduct(placeholder->ID());  // even listed, a placeholder is never owned
  ListenToSelections();

  EXPECT_FALSE(StoreController::TryToSelectProduct(locked));
  EXPECT_FALSE(StoreController::TryToSelectProduct(0));  // already selected
  EXPECT_FALSE(StoreController::TryToSelectProduct(placeholder));
  EXPECT_FALSE(StoreController::TryToSelectProduct(nullptr));
  EXPECT_TRUE(selections.empty());
  EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 0);

  EXPECT_TRUE(StoreController::TryToSelectProduct(owned));
  EXPECT_EQ(selections, (std::vector<int>{2}));
  EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 2);
  EXPECT_EQ(StoreController::SelectedEnvironmentSkinId(), 9);

  // A selection alone is not written; losing focus writes it.
  EXPECT_EQ(OnDisk().selectedCharacterSkinId, 0);
  app->Focus(false);
  EXPECT_EQ(OnDisk().selectedCharacterSkinId, 2);
}

TEST_F(StoreControllerTest, LosingFocusWritesTheFileEvenWhenNothingChanged) {
  Car(0, true);
  StartStore();
  ASSERT_TRUE(engine::Files::Remove(SavePath()));
  app->Focus(false);
  EXPECT_TRUE(engine::Files::Exists(SavePath()));
}

TEST_F(StoreControllerTest, UnlockSelectsAndSavesButOnlyBuyingAppliesTheSkin) {
  Car(0, true);
  TestSkin* won = Car(1);
  TestSkin* bought = Car(2);
  auto* placeholder = Add<CommingSoonProduct>(100, StoreProductType::CharacterSkin);
  StartStore();

  StoreController::UnlockProduct(won);
  EXPECT_EQ(won->applied, 0);
  EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 1);
  EXPECT_TRUE(OnDisk().IsProductUnlocked(1));
  EXPECT_EQ(OnDisk().selectedCharacterSkinId, 1);

  EXPECT_TRUE(StoreController::TryToBuyProduct(2));
  EXPECT_EQ(bought->applied, 1);
  EXPECT_EQ(OnDisk().selectedCharacterSkinId, 2);
  EXPECT_EQ(Unlocked(), (std::vector<int>{0, 1, 2}));

  EXPECT_FALSE(StoreController::TryToBuyProduct(placeholder));
  EXPECT_FALSE(StoreController::IsProductUnlocked(placeholder));
}

// Every product a draw can return, over many draws.
std::set<int> Draws(const StoreProductType* type) {
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    StoreProduct* p = type != nullptr ? StoreController::GetRandomLockedProduct(*type)
                                      : StoreController::GetRandomLockedProduct();
    seen.insert(p != nullptr ? p->ID() : -1);
  }
  return seen;
}

TEST_F(StoreControllerTest, RandomDrawsTakeOnlyLockedRealProductsOfTheAskedType) {
  Car(0, true);
  Car(1);
  Car(2);
  Add<CommingSoonProduct>(100, StoreProductType::CharacterSkin);
  Env(9, true);
  Env(10);
  Add<CommingSoonProduct>(101, StoreProductType::EnvironmentSkin);
  StartStore();
  const StoreProductType car = StoreProductType::CharacterSkin, env = StoreProductType::EnvironmentSkin;

  struct Case {
    std::vector<int> unlock;  // unlocked before the draws
    std::set<int> any, cars, envs;
  };
  const Case cases[] = {
      {{}, {1, 2, 10}, {1, 2}, {10}},
      {{1, 2}, {10}, {-1}, {10}},  // only an environment left: the car draw finds nothing
      {{10}, {-1}, {-1}, {-1}},    // everything real is owned; placeholders are never drawn
  };
  for (const Case& c : cases) {
    for (int id : c.unlock) StoreController::savedData().UnlockProduct(id);
    EXPECT_EQ(Draws(nullptr), c.any);
    EXPECT_EQ(Draws(&car), c.cars);
    EXPECT_EQ(Draws(&env), c.envs);
  }
}

TEST_F(StoreControllerTest, StateSurvivesARelaunch) {
  Car(0, true);
  Car(1);
  Env(9, true);
  Env(10);
  StartStore();
  StoreController::UnlockProduct(10);
  StoreController::savedData().UnlockProduct(1);
  StoreController::TryToSelectProduct(1);
  Relaunch();
  EXPECT_EQ(Unlocked(), (std::vector<int>{0, 9, 10, 1}));
  EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 1);
  EXPECT_EQ(StoreController::SelectedEnvironmentSkinId(), 10);
}

TEST_F(StoreControllerTest, ADamagedFileIsKeptAsideAndTheDefaultsTakeItsPlace) {
  Car(0, true);
  Car(1);
  Env(9, true);
  ASSERT_TRUE(engine::Files::WriteAtomic(SavePath(), std::string("\x00\x01\x00\x00\x00\xff\xff", 7) + "garbage"));
  StartStore();

  bool reported = false;
  for (const auto& line : Log::Take())
    reported |= line.level == engine::LogLevel::Error && line.text.find(SavePath()) != std::string::npos &&
                line.text.find("kept as " + SavePath() + ".corrupt-") != std::string::npos;
  EXPECT_TRUE(reported);
  EXPECT_EQ(Unlocked(), (std::vector<int>{0, 9}));
  EXPECT_EQ(OnDisk(), StoreController::savedData());  // a whole new file in its place
}

// Bought skins survive damage to the file: the copy before the last save takes its place.
TEST_F(StoreControllerTest, ADamagedFileFallsBackToItsLastGoodCopy) {
  Car(0, true);
  Car(1);
  Env(9, true);
  Env(10);
  StartStore();
  StoreController::UnlockProduct(10);
  ASSERT_TRUE(StoreController::Save());
  StoreController::UnlockProduct(1);
  ASSERT_TRUE(StoreController::Save());
  app.reset();  // saves once more on the way out: the backup then holds the last state too
  ASSERT_TRUE(engine::Files::WriteAtomic(SavePath(), "garbage"));
  Relaunch();
  EXPECT_EQ(Unlocked(), (std::vector<int>{0, 9, 10, 1}));
  bool reported = false;
  for (const auto& line : Log::Take())
    reported |= line.text.find(", using the backup " + SavePath() + ".bak") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(StoreControllerTest, AFileFromAnEarlierCatalogueFallsBackToTheDefaultsOnce) {
  Car(0);
  Car(1, true);
  Env(9, true);
  Env(10);
  StoreSaveData earlier;
  earlier.unlockedProductsIds = {0, 42, 10, 42};
  earlier.selectedCharacterSkinId = 42;  // no longer in the catalogue
  earlier.selectedEnvironmentSkinId = 0; // a car skin id
  Serializer::SerializeToPDP(earlier, StoreController::SAVE_FILE_NAME);
  StartStore();

  EXPECT_EQ(Log::CountOf("[Store Module]: the saved car skin 42 is not in the catalogue; the default car skin 1 is "
                         "selected instead."),
            1u);
  EXPECT_EQ(Log::CountOf("[Store Module]: the saved environment skin 0 is not in the catalogue; the default "
                         "environment skin 9 is selected instead."),
            1u);
  // Owned products stay owned, unknown ids are kept (a later catalogue may bring them
  // back), repeats go, and the fallbacks are owned.
  EXPECT_EQ(Unlocked(), (std::vector<int>{0, 42, 10, 1, 9}));
  EXPECT_EQ(StoreController::GetSelectedProduct(StoreProductType::CharacterSkin)->ID(), 1);
  EXPECT_EQ(StoreController::GetSelectedProduct(StoreProductType::EnvironmentSkin)->ID(), 9);
  EXPECT_EQ(OnDisk(), StoreController::savedData());
  EXPECT_EQ(StoreController::GetRandomLockedProduct(), nullptr);

  // A lookup of an unknown id is told each time and gives the first product.
  Log::Take();
  EXPECT_EQ(StoreController::GetProduct(42)->ID(), 0);
  EXPECT_TRUE(Log::Contains("Product with id: 42 is not found."));
}

TEST_F(StoreControllerTest, ARefusedWriteIsLoggedAndLeavesTheGameRunning) {
  Car(0, true);
  Car(1);
  // A directory where the file should be: every write is refused by the system.
  ASSERT_TRUE(engine::Files::CreateDirectories(SavePath()));
  StartStore();
  EXPECT_EQ(Unlocked(), (std::vector<int>{0}));
  bool reported = false;
  for (const auto& line : Log::Take())
    reported |= line.text.rfind("[Store Module]: StoreData.dat could not be saved: ", 0) == 0;
  EXPECT_TRUE(reported);
  EXPECT_FALSE(StoreController::Save());
  StoreController::UnlockProduct(1);
  EXPECT_TRUE(StoreController::IsProductUnlocked(1));
}

// A skin won while the disk is full must not wait for the next unlock or scene change:
// the coins it cost are written as soon as there is room, and a kill then would leave
// them spent and the skin gone.
TEST_F(StoreControllerTest, ARefusedSaveIsTriedAgainEachFrameUntilItLands) {
  Car(0, true);
  Car(1);
  StartStore();
  ASSERT_TRUE(engine::Files::Remove(SavePath()));
  ASSERT_TRUE(engine::Files::CreateDirectories(SavePath()));  // every write refused
  Log::Take();
  StoreController::UnlockProduct(1);
  Frames(3);
  std::size_t told = 0;
  for (const auto& line : Log::Take()) told += line.text.rfind("[Store Module]: StoreData.dat could not be saved: ", 0) == 0;
  EXPECT_EQ(told, 1u) << "told once";
  std::filesystem::remove(SavePath());  // room again
  Frames(1);
  EXPECT_EQ(OnDisk(), StoreController::savedData());
  EXPECT_TRUE(OnDisk().IsProductUnlocked(1));
}

TEST(StoreSaveData, UnlocksEachProductOnce) {
  StoreSaveData data;
  data.UnlockProduct(9);
  data.UnlockProduct(0);
  data.UnlockProduct(9);
  EXPECT_EQ(data.unlockedProductsIds, (std::vector<std::int32_t>{9, 0}));
  EXPECT_TRUE(data.IsProductUnlocked(0));
  EXPECT_FALSE(data.IsProductUnlocked(1));
}

}  // namespace
}  // namespace Korvane::UI::testing
