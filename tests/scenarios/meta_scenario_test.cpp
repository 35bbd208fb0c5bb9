// Scenarios of the meta-game through the driver: coins earned over levels buy a skin by
// the roulette, the skin is selected and still on the cars after a relaunch; keys
// collected on the board open the chest room, whose chests all open.
#include <gtest/gtest.h>

#include <string>

#include "game/game_fixture.h"
#include "services/ads_manager.h"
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
  // The level on the board played to its end, then the tap that goes on.
  bool PlayLevel() {
    if (State()["startStage"])
      StartPlaying();
    else
      Wait(1.6f);  // the transition into this level
    return PlaySolution() && ContinueFromWinStage();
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
  // One-car levels with a key in the car's lane (a cone closes the other way out): the
  // car takes it on its way.
  std::string levels = R"({"movableObjects": [{"name": "car_1x2", "size": [1, 2], "movablePrefab": ["Car_1x2_skin0"]}],
    "obstacles": [{"name": "cone", "size": [1, 1], "obstaclePrefab": ["Cone_env9"]}], "levels": [)";
  for (int i = 0; i < 5; ++i) {
    if (i > 0) levels += ",";
    levels += R"({"name": "key-lane-)";
    levels += std::to_string(i);
    levels += R"(", "size": [3, 5], "par": 1, "containsKey": true, "keyPosition": [1, 0],
              "movableObjects": [{"movableObject": "car_1x2", "position": [1, 2], "angle": 0}],
              "obstacles": [{"obstacle": "cone", "position": [1, 4], "angle": 0}]})";
  }
  levels += "]}";
  options.assetsDir = AssetsWith(levels);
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
  EXPECT_EQ(state["currentLevelId"], 3) << "the next level waits for the room";

  // The game's fake network, started by the player's consent answer, for the extra keys.
  AdsManager::SetGDPR(true);
  AdsManager::RequestRewardBasedVideo();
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
  EXPECT_EQ(state["currentLevelId"], 4) << "the room closed into the next level";
}

}  // namespace
