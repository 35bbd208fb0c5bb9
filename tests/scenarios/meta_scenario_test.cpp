// Scenarios of the meta-game through the driver: coins earned over levels buy a skin by
// the roulette, the skin is selected and still on the cars after a relaunch; keys
// collected on the board open the chest room, whose chests all open; every page of the
// store is reached by a swipe, the arrows and the dots.
#include <gtest/gtest.h>

#include <string>

#include "board/level_objects_spawner.h"
#include "game/game_fixture.h"
#include "meta/store_ui_controller.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;

class MetaScenario : public GameTest {
 protected:
  void Press(const std::string& name) {
    Cmd({{"cmd", "press"}, {"name", name}});
    sim->Step(4);
  }
  // The on-screen rectangle [x, y, w, h] of a listed button, or null.
  json Listed(const std::string& name) {
    const json ui = Cmd({{"cmd", "ui"}});
    for (const json& button : ui["buttons"])
      if (button["name"] == name) return button["rect"];
    return nullptr;
  }
  // A finger dragged `dx` pixels sideways from the centre of a listed button.
  void SwipeFrom(const std::string& name, float dx) {
    const json rect = Listed(name);
    ASSERT_FALSE(rect.is_null()) << name << " is not on screen";
    const float x = rect[0].get<float>() + rect[2].get<float>() / 2, y = rect[1].get<float>() + rect[3].get<float>() / 2;
    Cmd({{"cmd", "touch"}, {"phase", "down"}, {"x", x}, {"y", y}});
    sim->Step(1);
    for (int i = 1; i <= 4; ++i) {
      Cmd({{"cmd", "touch"}, {"phase", "move"}, {"x", x + dx * static_cast<float>(i) / 4}, {"y", y}});
      sim->Step(1);
    }
    Cmd({{"cmd", "touch"}, {"phase", "up"}, {"x", x + dx}, {"y", y}});
    Wait(0.5f);  // the page slides
  }
  static std::string StoreTile(int page, int id) {
    return "StoreCanvas/StorePanel/PagesHolder/Page" + std::to_string(page) + "/Item_" + std::to_string(id);
  }
  // The level on the board played to its end, then the tap that goes on.
  bool PlayLevel() {
    if (State()["startStage"])
      StartPlaying();
    else
      Wait(1.6f);  // the transition into this level
    if (!PlaySolution() || !ContinueFromWinStage()) return false;
    // An interstitial between levels (one every two minutes at most) is closed.
    sim->Step(3);
    const json ui = Cmd({{"cmd", "ui"}});
    for (const json& button : ui["buttons"])
      if (button["name"] == "AdsDummyCanvas/Interstitial/CloseInterstitialButton") Press(button["name"]);
    return true;
  }
  // `count` one-car levels named `prefix`-N, with every car skin's template listed; with
  // `keys`, each has a key in the car's lane (a cone closes the other way out).
  static std::string OneCarLevels(int count, const char* prefix, bool keys) {
    std::string json = R"({"movableObjects": [{"name": "car_1x2", "size": [1, 2], "movablePrefab": [)";
    for (int skin = 0; skin < 8; ++skin) {
      if (skin > 0) json += ", ";
      json += "\"Car_1x2_skin" + std::to_string(skin) + "\"";
    }
    json += R"(]}], "obstacles": [{"name": "cone", "size": [1, 1], "obstaclePrefab": ["Cone_env9", "Cone_env10",
      "Cone_env11", "Cone_env12", "Cone_env13"]}], "levels": [)";
    for (int i = 0; i < count; ++i) {
      if (i > 0) json += ",";
      json += R"({"name": ")";
      json += prefix;
      json += std::to_string(i);
      json += R"(", "size": [3, 5], "par": 1, "movableObjects": [{"movableObject": "car_1x2", "position": [1, 2], "angle": 0}],
                 "obstacles": [{"obstacle": "cone", "position": [1, 4], "angle": 0}])";
      json += keys ? R"(, "containsKey": true, "keyPosition": [1, 0]})" : "}";
    }
    return json + "]}";
  }
  // The shipped data assets with `levels` in place of the level list.
  static std::string AssetsWith(const std::string& levels) {
    const std::string dir = Assets(levels);
    for (const char* name : {"store_database.json", "store_animation_config.json", "chest_room.json",
                             "project_init_settings.json"}) {
      std::string text;
      engine::Files::Read(engine::Files::Join(UNPARK_DATA_ASSETS_DIR, name), text);
      engine::Files::WriteAtomic(engine::Files::Join(dir, name), text);
    }
    return dir;
  }
};

TEST_F(MetaScenario, KeysCollectedOnTheBoardOpenTheChestRoomAndEveryChestOpens) {
  options.assetsDir = AssetsWith(OneCarLevels(5, "key-lane-", true));
  Launch();
  // No key on the first level (the key rule offers one only after the level of the last
  // key taken, 0 at first); one on each of the next three.
  for (int level = 0; level < 3; ++level) {
    ASSERT_TRUE(PlayLevel()) << level;
    EXPECT_EQ(State()["keys"], level) << "after level " << level;
  }
  ASSERT_TRUE(PlayLevel());
  Wait(0.6f);
  json state = State();
  ASSERT_TRUE(state["chestRoom"]["open"]) << "three keys open the chest room";
  EXPECT_EQ(state["keys"], 0);
  EXPECT_EQ(state["currentLevelId"], 4) << "the finished level is saved before the room";
  EXPECT_EQ(state["level"]["name"], "key-lane-3") << "the next level waits for the room";

  auto chest = [](int n) {
    std::string path = "ChestRoomCanvas/Panel/SafeArea/Holder/Chests/Chest_";
    path += std::to_string(n);
    return path;
  };
  for (int n = 1; n <= 3; ++n) Press(chest(n));
  Wait(1.1f);
  Press("ChestRoomCanvas/Panel/SafeArea/Holder/ExtraKeys/GetKeys");
  Wait(3.1f);  // the fake video's countdown
  Press("AdsDummyCanvas/RewardedVideo/GetRewardButton");
  for (int n = 4; n <= 6; ++n) Press(chest(n));
  state = State();
  EXPECT_EQ(state["chestRoom"]["chestsOpened"], 6);
  int coins = 0, skins = 0;
  for (const json& opened : state["chestRoom"]["chests"]) {
    if (opened.value("reward", "") == "coins") coins += opened["coins"].get<int>();
    skins += opened.value("reward", "") == "skin";
  }
  EXPECT_EQ(skins, 1) << "the first visit's grand prize";
  EXPECT_EQ(state["chestRoom"]["coins"], state["coins"]);
  EXPECT_GT(coins, 0);
  Wait(3.2f);
  state = State();
  EXPECT_FALSE(state["chestRoom"]["open"]);
  EXPECT_EQ(state["level"]["name"], "key-lane-4") << "the room closed into the next level";
}

TEST_F(MetaScenario, CoinsEarnedOverLevelsBuyASkinByTheRouletteThatStaysOnTheCarsAfterARelaunch) {
  options.assetsDir = AssetsWith(OneCarLevels(30, "lane-", false));
  Launch();
  int levels = 0;
  while (State()["coins"] < 300 && levels < 30) {
    ASSERT_TRUE(PlayLevel()) << levels;
    ++levels;
  }
  EXPECT_GT(levels, 15) << "a one-car level pays 14 coins or a little more";
  const int earned = State()["coins"];
  Wait(1.6f);  // the next level comes in, with the shop button
  Press("HudCanvas/Panel/Shop");
  Wait(0.8f);
  Press("StoreCanvas/StorePanel/UnlockRandom");
  ASSERT_TRUE(WaitUntil([] { return !Korvane::UI::StoreUIController::IsRouletteRunning(); }, 6.0f));
  json state = State();
  const int won = state["store"]["selected"]["car"];
  EXPECT_NE(won, 0);
  EXPECT_EQ(state["coins"], earned - 300);
  EXPECT_EQ(state["carsSkinId"], won);

  // Back to the classic car, then the won skin again.
  auto tile = [](int id) {
    std::string path = "StoreCanvas/StorePanel/PagesHolder/Page1/Item_";
    path += std::to_string(id);
    return path;
  };
  Wait(0.5f);
  Press(tile(0));
  EXPECT_EQ(State()["carsSkinId"], 0);
  Wait(0.5f);
  Press(tile(won));
  EXPECT_EQ(State()["carsSkinId"], won);
  Wait(0.5f);
  Press("StoreCanvas/SafeArea/CloseHolder/Close");
  Wait(1.0f);

  Cmd({{"cmd", "relaunch"}});
  state = State();
  EXPECT_EQ(state["store"]["selected"]["car"], won);
  EXPECT_EQ(state["carsSkinId"], won);
  StartPlaying();
  ASSERT_GT(LevelObjectsSpawner::MovablesCount(), 0);
  const std::string skin = "Car_1x2_skin" + std::to_string(won) + " ";
  EXPECT_EQ(LevelObjectsSpawner::GetCar(0)->gameObject()->name().rfind(skin, 0), 0u)
      << LevelObjectsSpawner::GetCar(0)->gameObject()->name();
}

TEST_F(MetaScenario, EveryPageOfTheStoreIsReachedByASwipeTheArrowsAndTheDots) {
  constexpr const char* kUnlock = "StoreCanvas/StorePanel/UnlockRandom";
  constexpr const char* kPrevious = "StoreCanvas/StorePanel/PreviousPage";
  constexpr const char* kNext = "StoreCanvas/StorePanel/NextPage";
  constexpr const char* kClose = "StoreCanvas/SafeArea/CloseHolder/Close";
  Launch();
  GameController::SetCoinsCount(5000);
  Wait(2.2f);
  auto openStore = [this] {
    Press("HudCanvas/Panel/Shop");
    Wait(0.8f);
  };
  auto unlockRandom = [&] {
    Press(kUnlock);
    ASSERT_TRUE(WaitUntil([] { return !Korvane::UI::StoreUIController::IsRouletteRunning(); }, 6.0f));
    Wait(0.5f);  // the preview change
  };
  openStore();
  EXPECT_EQ(State()["store"]["page"], 0);
  EXPECT_TRUE(Listed(kPrevious).is_null()) << "no page before the first";

  // A short drag slides back; a long one to the left turns to the second page, whose
  // tiles are then the ones on screen.
  SwipeFrom(StoreTile(1, 1), -120.0f);
  EXPECT_EQ(State()["store"]["page"], 0);
  SwipeFrom(StoreTile(1, 1), -420.0f);
  json store = State()["store"];
  EXPECT_EQ(store["page"], 1);
  EXPECT_EQ(store["selected"]["car"], 0);
  EXPECT_FALSE(Listed(StoreTile(2, 6)).is_null());
  EXPECT_TRUE(Listed(StoreTile(1, 1)).is_null());
  EXPECT_TRUE(Listed(kNext).is_null()) << "no page after the last";

  // The roulette draws from the page on screen: both page-2 cars, then nothing is left
  // there to draw (the coming-soon tile is never drawn).
  unlockRandom();
  unlockRandom();
  store = State()["store"];
  EXPECT_EQ(store["unlocked"]["car"], json({0, 6, 7})) << store.dump();
  EXPECT_EQ(store["page"], 1);
  EXPECT_TRUE(Listed(kUnlock).is_null());

  // A page-1 car again after a page-2 one: the arrow back, a tap.
  const int won = store["selected"]["car"];
  Press(kPrevious);
  Wait(0.5f);
  EXPECT_EQ(State()["store"]["page"], 0);
  Press(StoreTile(1, 0));
  EXPECT_EQ(State()["carsSkinId"], 0);
  Wait(0.5f);
  Press(kClose);
  Wait(1.0f);

  // Reopened on the selected car's page; the arrow forward reaches page 2's cars.
  openStore();
  EXPECT_EQ(State()["store"]["page"], 0);
  Press(kNext);
  Wait(0.5f);
  Press(StoreTile(2, won));
  EXPECT_EQ(State()["carsSkinId"], won);
  Wait(0.5f);
  Press(kClose);
  Wait(1.0f);
  openStore();
  EXPECT_EQ(State()["store"]["page"], 1) << "the store opens on the selected skin's page";

  // The places' second page by its dot: the desert and the park can be bought with the
  // city selected.
  Press("StoreCanvas/StorePanel/Tabs/PlacesTab");
  Wait(0.6f);
  EXPECT_EQ(State()["store"]["page"], 0);
  Press("StoreCanvas/StorePanel/PageDots/Dot2");
  Wait(0.5f);
  EXPECT_EQ(State()["store"]["page"], 1);
  unlockRandom();
  const int place = State()["store"]["selected"]["environment"];
  EXPECT_TRUE(place == 12 || place == 13) << place;
}

}  // namespace
