// Scenarios of a skin chosen while a level is on screen: the cars come back from the new
// skin's pool, and everything that follows them over frames (the tutorial's steps, the
// pop-in, the hint) follows the new cars; an environment rebuilt under the level-complete
// panel leaves nothing of the old one to be called later.
#include <gtest/gtest.h>

#include <string>

#include "game/game_fixture.h"
#include "meta/store_controller.h"
#include "screens/tutorial_controller.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;

class SkinChangeScenario : public GameTest {
 protected:
  // The name of the button on screen whose path ends in `suffix`, or "".
  std::string ButtonEndingIn(const std::string& suffix) {
    const json ui = Cmd({{"cmd", "ui"}});
    for (const json& button : ui["buttons"]) {
      const std::string name = button["name"];
      if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return name;
    }
    return "";
  }
  void Press(const std::string& suffix) {
    const std::string name = ButtonEndingIn(suffix);
    ASSERT_FALSE(name.empty()) << "no button " << suffix << " on screen";
    Cmd({{"cmd", "press"}, {"name", name}});
    sim->Step(4);
  }
  static std::string SkinOf(const MovableController* car) {
    const std::string& name = car->gameObject()->name();
    const auto at = name.find("_skin");
    return at == std::string::npos ? name : name.substr(at + 5, 1);
  }
};

TEST_F(SkinChangeScenario, ASkinChosenAsTheTutorialStartsKeepsTheTutorialOnTheNewCars) {
  // Two car skins owned, the classic one on the cars; the level with a two-step tutorial.
  Launch();
  Korvane::UI::StoreController::UnlockProduct(3);
  Korvane::UI::StoreController::TryToSelectProduct(0);
  Korvane::UI::StoreController::Save();
  const int index = GameController::LevelDatabase().IndexOfLevel("take-turns");
  ASSERT_GE(index, 0);
  GameController::SetActualLevelId(index);
  GameController::SetCurrentLevelId(index);
  sim->Step(1);
  Cmd({{"cmd", "relaunch"}});
  Wait(2.2f);

  // The first tap brings the cars in; the tutorial binds its steps a second later,
  // while the store the player opened at once is still up.
  Cmd({{"cmd", "tap"}, {"x", 540}, {"y", 300}});
  Wait(0.2f);
  Press("HudCanvas/Panel/Shop");
  Wait(1.0f);
  ASSERT_TRUE(TutorialController::Active()) << "the tutorial started behind the store";
  Press("/Item_3");
  Wait(0.5f);
  Press("/Close");
  Wait(1.0f);

  json state = State();
  ASSERT_EQ(state["carsSkinId"], 3);
  ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 2);
  for (const MovableController* car : LevelObjectsSpawner::Movables()) EXPECT_EQ(SkinOf(car), "3");
  // Step 0 is record 1's swipe to the left: that car takes it, the other stays greyed.
  ASSERT_TRUE(state["tutorial"]["active"]);
  EXPECT_EQ(state["tutorial"]["step"], 0);
  const int stepCar = ListIndexOf(1);
  EXPECT_EQ(state["tutorial"]["car"], stepCar);
  EXPECT_TRUE(LevelObjectsSpawner::GetCar(stepCar)->IsInteractable());
  EXPECT_FALSE(LevelObjectsSpawner::GetCar(ListIndexOf(0))->IsInteractable()) << "the greying survives the skin";
  EXPECT_TRUE(state["tutorial"].contains("pointer"));

  // The scripted swipes go through on the new cars, and the level ends.
  Swipe(stepCar, "left");
  EXPECT_EQ(State()["tutorial"]["step"], 1) << "the step car took its swipe";
  ASSERT_TRUE(PlaySolution());
  EXPECT_TRUE(WaitUntil([] { return GameController::WinStage(); }, 10.0f));
  EXPECT_FALSE(TutorialController::Active());
}

TEST_F(SkinChangeScenario, AnEnvironmentRebuiltAsTheWinPanelsButtonsShowLeavesNoCallOnTheOldPanel) {
  // The panel's "no thanks" comes 1.5 s after its buttons; within that time a chest's
  // environment prize (or the store) can rebuild the environment, panel and all. Found
  // by the soak (bench/soak_bench.cpp) as a crash in that call.
  WithoutTutorials();
  Launch();
  StartPlaying();
  ASSERT_TRUE(PlaySolution());
  ASSERT_TRUE(WaitUntil([] { return UITouchHandler::Enabled() && GameController::WinStage(); }, 15.0f));
  // What a won environment skin does: unlocked, applied on the next frame.
  ASSERT_TRUE(Korvane::UI::StoreController::GetProduct(10) != nullptr);
  Korvane::UI::StoreController::GetProduct(10)->Unlock();
  Korvane::UI::StoreController::UnlockProduct(10);
  sim->Step(2);
  ASSERT_EQ(State()["environmentSkinId"], 10);
  Wait(2.0f);
  const json panel = State()["environment"]["winPanel"];
  EXPECT_TRUE(panel["noThanks"]) << panel.dump();
  EXPECT_TRUE(ContinueFromWinStage());
  Wait(2.0f);
  EXPECT_EQ(State()["currentLevelId"], 1);
}

}  // namespace
