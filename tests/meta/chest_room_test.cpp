// The chest room in the game: entered from the next level with three keys, chests and
// the grand prize (at most once a visit, coins when nothing is locked), the extra keys
// for a video, closing into the next level once, a kill inside the room, the developer
// entry and the tuning asset.
#include "board/level_pool_handler.h"
#include "framework/pool/pool.h"
#include "framework/widgets/base_button.h"
#include "meta/chest_room_controller.h"
#include "meta/chest_room_settings.h"
#include "meta/meta_game_fixture.h"
#include "platform/files.h"
#include "platform/prefs.h"

namespace meta_testing {
namespace {

using engine::Log;
using Korvane::UI::ChestRoomController;
using Korvane::UI::StoreController;
using nlohmann::json;

class ChestRoomTest : public MetaGameTest {
 protected:
  // Plays the first level with `keys` keys held and continues from its win.
  void FinishALevelWithKeys(int keys) {
    Launch();
    GameController::SetKeysCount(keys);
    StartPlaying();
    ASSERT_TRUE(PlaySolution());
    ASSERT_TRUE(ContinueFromWinStage());
    Wait(0.6f);
  }
  int RoomCoins() { return Room()["coins"].get<int>(); }
  bool CloseListed() { return Listed(kRoomClose); }
  // The close button drawn as it works: dimmed while the room's keys hold it.
  static bool CloseLooksEnabled() {
    const Korvane::BaseButton* close = ChestRoomController::CloseButton();
    return close != nullptr && close->graphic != nullptr && close->graphic->color() == close->normalColor;
  }
  // Whether the level on the board is the one after the first (the counter moves on
  // before the room opens; the level itself waits for the room).
  static bool OnTheSecondLevel() { return LevelController::CurrentLevel() == GameController::LevelDatabase().GetLevel(1); }
  // The cars out of their pools: a second start of the next level would leave the cars
  // of the first behind.
  static int CarsOut() {
    int out = 0;
    const LevelDatabase& db = GameController::LevelDatabase();
    for (int i = 0; i < db.MovableObjectsCount(); ++i) {
      const Korvane::Core::Pool* pool = LevelPoolHandler::GetMovablePool(db.GetMovableObject(i));
      if (pool == nullptr) continue;
      for (const engine::Ref<engine::GameObject>& copy : pool->pooledObjects) out += copy && copy->activeSelf();
    }
    return out;
  }
};

TEST_F(ChestRoomTest, TheFirstVisitPaysCoinsThenTheGrandPrizeOnTheThirdKeyAndClosesIntoTheNextLevel) {
  FinishALevelWithKeys(3);
  json room = Room();
  ASSERT_TRUE(room["open"]);
  EXPECT_EQ(GameController::KeysCount(), 0) << "the visit costs exactly three keys";
  EXPECT_EQ(room["keys"], 3);
  ASSERT_TRUE(room["prize"].is_number());
  const int prize = room["prize"];
  EXPECT_FALSE(StoreController::IsProductUnlocked(prize));
  const int coinsBefore = GameController::CoinsCount();
  EXPECT_EQ(RoomCoins(), coinsBefore);

  const std::vector<int> rewards = ChestRoomController::instance->coinsRewardsList;
  int won = 0;
  for (int chest : {1, 2}) {
    Press(Chest(chest));
    room = Room();
    const json& opened = room["chests"][static_cast<std::size_t>(chest - 1)];
    ASSERT_EQ(opened["reward"], "coins") << "the guarantee keeps the grand prize for the third key";
    won += opened["coins"].get<int>();
    EXPECT_NE(std::find(rewards.begin(), rewards.end(), opened["coins"].get<int>()), rewards.end());
    EXPECT_EQ(GameController::CoinsCount(), coinsBefore + won) << "credited at once";
    EXPECT_EQ(RoomCoins(), coinsBefore + won);
  }
  EXPECT_EQ(engine::Prefs::GetInt(ChestRoomController::WAS_CHEST_ROOM_LAUNCHED, 0), 0);
  Press(Chest(3));
  room = Room();
  EXPECT_EQ(room["chests"][2]["reward"], "skin");
  EXPECT_EQ(room["chests"][2]["productId"], prize);
  EXPECT_TRUE(room["grandPrizeGiven"]);
  EXPECT_TRUE(OnDisk().IsProductUnlocked(prize)) << "saved at once";
  const bool car = StoreController::GetProduct(prize)->Type() == Korvane::UI::StoreProductType::CharacterSkin;
  EXPECT_EQ(car ? GameController::CarsSkinId() : GameController::EnvironmentSkinId(), prize) << "applied";
  EXPECT_EQ(StoreController::GetSelectedProductSkinID(StoreController::GetProduct(prize)->Type()), prize);
  EXPECT_EQ(engine::Prefs::GetInt(ChestRoomController::WAS_CHEST_ROOM_LAUNCHED, 0), 1);

  // No keys left: the video offer, and the close button once it has faded in.
  Wait(1.1f);
  room = Room();
  EXPECT_TRUE(room["offerShown"]);
  EXPECT_FALSE(Listed(Chest(4)) && Room()["keys"] != 0);
  Press(Chest(4));
  EXPECT_FALSE(Room()["chests"][3]["opened"]) << "no key, no chest";
  ASSERT_TRUE(CloseListed());
  EXPECT_EQ(GameController::CurrentLevelId(), 1) << "the finished level is saved before the room";
  EXPECT_FALSE(OnTheSecondLevel());
  Press(kRoomClose);
  Wait(0.6f);
  EXPECT_FALSE(Room()["open"]);
  EXPECT_TRUE(OnTheSecondLevel());
  EXPECT_EQ(GameController::CurrentLevelId(), 1);
  EXPECT_FALSE(engine::Prefs::HasKey(ChestRoomController::ROOM_KEYS_LEFT));
}

TEST_F(ChestRoomTest, WithEverySkinOwnedTheGrandPrizeIsFiveHundredCoins) {
  Launch();
  for (const auto& product : StoreController::Database()->Products()) StoreController::savedData().UnlockProduct(product->ID());
  StoreController::Save();
  Cmd({{"cmd", "relaunch"}});
  sim->Step(1);
  GameController::SetKeysCount(3);
  StartPlaying();
  ASSERT_TRUE(PlaySolution());
  ASSERT_TRUE(ContinueFromWinStage());
  Wait(0.6f);
  ASSERT_TRUE(Room()["open"]);
  EXPECT_TRUE(Room()["prize"].is_null());
  for (int chest : {1, 2, 3}) Press(Chest(chest));
  const json room = Room();
  EXPECT_EQ(room["chests"][2]["reward"], "coins");
  EXPECT_EQ(room["chests"][2]["coins"], 500);
  EXPECT_EQ(engine::Prefs::GetInt(ChestRoomController::WAS_CHEST_ROOM_LAUNCHED, 0), 1);
}

TEST_F(ChestRoomTest, ExtraKeysComeOnlyWithAFinishedVideoAndTheRoomThenClosesByItself) {
  FinishALevelWithKeys(3);
  LoadVideo();
  for (int chest : {1, 2, 3}) Press(Chest(chest));
  Wait(1.1f);
  Press(kGetKeys);
  EndVideo(false);  // closed early: nothing, the offer stays
  json room = Room();
  EXPECT_EQ(room["keys"], 0);
  EXPECT_TRUE(room["offerShown"]);
  EXPECT_TRUE(room["extraKeysUsed"]);
  EXPECT_TRUE(CloseListed());
  Press(kGetKeys);
  EndVideo(true);
  EXPECT_EQ(Room()["keys"], 3);
  Wait(1.1f);
  EXPECT_FALSE(Room()["offerShown"]);
  EXPECT_FALSE(CloseListed()) << "closing waits until the keys are spent";

  for (int chest : {4, 5, 6}) Press(Chest(chest));
  room = Room();
  for (int chest = 4; chest <= 6; ++chest)
    EXPECT_EQ(room["chests"][static_cast<std::size_t>(chest - 1)]["reward"], "coins") << "one grand prize a visit";
  EXPECT_FALSE(room["offerShown"]) << "the offer comes once a visit";
  Wait(2.3f);
  EXPECT_TRUE(Room()["open"]);
  Wait(0.8f);
  EXPECT_FALSE(Room()["open"]);
  EXPECT_TRUE(OnTheSecondLevel());
  EXPECT_EQ(GameController::CurrentLevelId(), 1);
}

// A kill inside the room: the relaunch pays the visit's unspent keys back and goes on
// with the next level, as the closed room would have; those keys open the next visit.
TEST_F(ChestRoomTest, ARunEndedInsideTheRoomGivesBackTheKeysItHadNotSpentAndGoesOn) {
  FinishALevelWithKeys(4);
  EXPECT_EQ(GameController::KeysCount(), 1);
  Press(Chest(1));
  const int coins = GameController::CoinsCount();
  Cmd({{"cmd", "relaunch"}});
  EXPECT_FALSE(Room()["open"]);
  EXPECT_EQ(GameController::KeysCount(), 3) << "one key held back plus two unspent room keys";
  EXPECT_EQ(GameController::CoinsCount(), coins) << "what the chest held stays";
  EXPECT_TRUE(Log::Contains("[ChestRoom]: 2 room keys of an unfinished visit were given back."));
  EXPECT_EQ(GameController::CurrentLevelId(), 1) << "the level the room came after is not played again";
  EXPECT_TRUE(OnTheSecondLevel());
  Cmd({{"cmd", "relaunch"}});
  EXPECT_EQ(GameController::KeysCount(), 3) << "given back once";

  StartPlaying();
  ASSERT_TRUE(PlaySolution());
  ASSERT_TRUE(ContinueFromWinStage());
  Wait(0.6f);
  EXPECT_TRUE(Room()["open"]) << "the keys given back open the next visit";
  EXPECT_EQ(GameController::KeysCount(), 0);
  EXPECT_EQ(GameController::CurrentLevelId(), 2);
}

TEST_F(ChestRoomTest, TheCloseActionRunsOnceEvenWhenTheRoomIsClosedTwice) {
  FinishALevelWithKeys(3);
  for (int chest : {1, 2, 3}) Press(Chest(chest));
  Wait(1.1f);
  Press(kRoomClose);
  ChestRoomController::CloseChestRoom();
  Wait(1.0f);
  EXPECT_TRUE(OnTheSecondLevel());
  EXPECT_EQ(GameController::CurrentLevelId(), 1);
  EXPECT_EQ(CarsOut(), GameController::LevelDatabase().GetLevel(1)->MovableObjectsCount()) << "one start of the level";
}

// The close button works from the frame the last key is spent, also when the extra keys
// are spent before the fade back to the key slots has ended.
TEST_F(ChestRoomTest, TheCloseWorksAsSoonAsTheLastKeyIsSpent) {
  FinishALevelWithKeys(3);
  LoadVideo();
  EXPECT_FALSE(CloseLooksEnabled()) << "the first visit's close looked ready while it took no tap";
  for (int chest : {1, 2}) Press(Chest(chest));
  EXPECT_FALSE(CloseListed());
  Press(Chest(3));
  EXPECT_TRUE(CloseListed()) << "no wait for the offer's fade";
  EXPECT_TRUE(CloseLooksEnabled());
  Wait(1.1f);
  Press(kGetKeys);
  EndVideo(true);
  EXPECT_FALSE(CloseListed()) << "keys to spend again";
  for (int chest : {4, 5, 6}) Press(Chest(chest));
  EXPECT_TRUE(CloseListed());
  Wait(1.1f);
  EXPECT_TRUE(CloseListed()) << "the end of the fade leaves it working";
  Press(kRoomClose);
  Wait(0.6f);
  EXPECT_FALSE(Room()["open"]);
  EXPECT_EQ(GameController::CurrentLevelId(), 1);
}

TEST_F(ChestRoomTest, TheDeveloperEntryShowsTwentyCoinsAndPaysCoinsForTheGrandPrize) {
  Launch();
  Wait(2.2f);
  ChestRoomController::OpenChestRoomDev();
  Wait(0.6f);
  json room = Room();
  EXPECT_TRUE(room["open"]);
  EXPECT_EQ(room["coins"], 20);
  EXPECT_TRUE(room["prize"].is_null());
  for (int chest : {1, 2, 3}) Press(Chest(chest));
  EXPECT_EQ(Room()["chests"][2]["coins"], 500);
  EXPECT_FALSE(engine::Prefs::HasKey(ChestRoomController::ROOM_KEYS_LEFT)) << "no keys of the player's are at stake";
}

TEST_F(ChestRoomTest, AnEmptyRewardListPaysASmallLoggedAmountInsteadOfFailing) {
  FinishALevelWithKeys(3);
  ChestRoomController::instance->coinsRewardsList.clear();
  Press(Chest(1));
  EXPECT_EQ(Room()["chests"][0]["coins"], 26);
  EXPECT_TRUE(Log::Contains("[ChestRoom]: the coin rewards list is empty; the chest holds 26 coins."));
}

TEST(ChestRoomSettingsTest, TheShippedTuningLoadsCleanlyAndABadValueKeepsItsDefault) {
  std::string text;
  ASSERT_TRUE(engine::Files::Read(engine::Files::Join(UNPARK_SOURCE_ASSETS, Korvane::UI::ChestRoomSettings::kFileName), text));
  Korvane::UI::ChestRoomSettingsLoad shipped = Korvane::UI::ParseChestRoomSettings(text, "chest_room.json");
  EXPECT_TRUE(shipped.issues.empty());
  EXPECT_EQ(shipped.settings.coinsRewardsList.size(), 9u);
  Korvane::UI::ChestRoomSettingsLoad bad = Korvane::UI::ParseChestRoomSettings(
      "{\"extraKeysAmount\": 7,\n \"coinsRewardsList\": [26, -5, 51]}", "chest_room.json");
  ASSERT_EQ(bad.issues.size(), 2u);
  EXPECT_EQ(bad.settings.extraKeysAmount, 3);
  EXPECT_EQ(bad.settings.coinsRewardsList, (std::vector<int>{26, 51}));
  EXPECT_EQ(bad.issues[1].line, 2);
}

}  // namespace
}  // namespace meta_testing
