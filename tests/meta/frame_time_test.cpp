// Nothing the player sees depends on how long a frame takes: the store with one unlock,
// the first level and the chest room it opens with three keys, played at 1/60, 1/30, 0.1
// and 0.25 s per frame, end in the same state (the same skins unlocked, the same chest
// prizes, the same coins), the store's tiles each in its own place.
#include <set>

#include "meta/meta_game_fixture.h"
#include "platform/engine_fixture.h"

namespace meta_testing {
namespace {

using nlohmann::json;

class FrameTimeTest : public MetaGameTest {
 protected:
  // The store's tiles on screen, by name, rounded to whole pixels.
  json Tiles() {
    json tiles = json::object();
    const json buttons = Cmd({{"cmd", "ui"}})["buttons"];
    for (const json& button : buttons) {
      const std::string name = button["name"];
      if (name.find("/Item_") == std::string::npos) continue;
      json rect = json::array();
      for (const json& v : button["rect"]) rect.push_back(static_cast<int>(v.get<float>() + 0.5f));
      tiles[name] = rect;
    }
    return tiles;
  }
};

TEST_F(FrameTimeTest, ALevelTheChestRoomAndTheStoreEndTheSameAtEveryFrameTime) {
  json reference;
  for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.1f, 0.25f}) {
    SCOPED_TRACE("dt " + std::to_string(dt));
    options.dt = dt;
    options.dataDir = engine::testing::FreshDirectory("frames");
    AnswerConsent(options.dataDir);
    Launch();
    GameController::SetCoinsCount(1000);
    GameController::SetKeysCount(3);
    Wait(2.2f);
    Press(kShop);
    Wait(1.0f);
    const json tiles = Tiles();
    std::set<std::string> places;
    for (const auto& [name, rect] : tiles.items()) places.insert(rect.dump());
    EXPECT_EQ(places.size(), tiles.size()) << "tiles on one spot: " << tiles.dump();
    EXPECT_GE(tiles.size(), 6u);
    Press(kUnlock);
    Wait(8.0f);  // the roulette runs and reveals
    Press(kClose);
    Wait(2.0f);

    StartPlaying();
    ASSERT_TRUE(PlaySolution());
    ASSERT_TRUE(ContinueFromWinStage());
    Wait(1.0f);

    ASSERT_TRUE(Room()["open"]);
    for (int chest = 1; chest <= 3; ++chest) {
      Press(Chest(chest));
      Wait(2.5f);
    }
    ASSERT_TRUE(WaitUntil([this] { return Listed(kRoomClose); }, 10.0f));
    Press(kRoomClose);
    Wait(2.5f);
    ASSERT_FALSE(Room()["open"]);

    // What the roulette and the chests gave: drawn from streams of their own, so the
    // same skins and coins whatever the frame time.
    const json s = State();
    const json end = {{"keys", s["keys"]},
                      {"coins", s["coins"]},
                      {"level", s["currentLevelId"]},
                      {"unlocked", s["store"]["unlocked"]},
                      {"selected", s["store"]["selected"]},
                      {"prize", s["chestRoom"]["prize"]},
                      {"chests", s["chestRoom"]["chests"]},
                      {"tiles", tiles},
                      {"store", s["store"]["open"]},
                      {"winStage", s["winStage"]}};
    if (reference.is_null())
      reference = end;
    else
      EXPECT_EQ(end, reference);
    sim.reset();
  }
}

}  // namespace
}  // namespace meta_testing
