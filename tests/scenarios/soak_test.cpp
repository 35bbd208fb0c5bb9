// The randomized soak: 200 levels of random swipes, taps, undos, hints, replays and pauses
// through the driver, with the board's rules checked on every frame: cars at rest stand on
// whole cells and never share one, no car is lost, a level that is not finished can still be
// finished, and each level finishes once and pays its reward once.
#include <gtest/gtest.h>

#include <random>

#include "app/sim/meta_driver.h"
#include "app/sim/services_driver.h"
#include "board/board_occupancy.h"
#include "board/level_objects_spawner.h"
#include "board/live_board.h"
#include "board/movable_controller.h"
#include "game/game_controller.h"
#include "game/game_fixture.h"
#include "game/level_controller.h"
#include "meta/chest_room_controller.h"
#include "meta/store_ui_controller.h"
#include "platform/canvas.h"
#include "platform/ui.h"
#include "screens/game_ui_controller.h"
#include "screens/help_buttons.h"
#include "screens/pause_ui_controller.h"
#include "screens/settings_ui_controller.h"
#include "screens/ui_controller.h"
#include "screens/ui_touch_handler.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;

// 200 levels natively (about 20 s); an unoptimised sanitizer build plays fewer of them
// with the same rules.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLevels = 20;
#else
constexpr int kLevels = 200;
#endif
constexpr int kFramesPerLevel = 25 * 60;  // then the board is checked and the level skipped

class SoakTest : public GameTest {
 protected:
  // Checked after every frame; a message for the first broken rule, else empty.
  std::string CheckFrame() {
    const int carsOfLevel = LevelController::CurrentLevel()->MovableObjectsCount();
    if (const std::string problem = BoardOccupancy::CheckInvariants(); !problem.empty()) return problem;
    if (LevelObjectsSpawner::MovablesCount() > carsOfLevel) {
      std::string list;
      for (const MovableController* car : LevelObjectsSpawner::Movables())
        list += car->gameObject()->name() + (car->gameObject()->activeSelf() ? " active" : " inactive") + (car->IsFinishing() ? " finishing; " : "; ");
      return "more cars than the level has: " + list + (LevelController::IsReplaying() ? " replaying" : "") + (GameController::WinStage() ? " win" : "");
    }
    if (!GameController::WinStage() && !LevelController::IsReplaying())
      for (const MovableController* car : LevelObjectsSpawner::Movables())
        if (!car->gameObject()->activeInHierarchy()) return "a car in the list is off the board";
    return {};
  }
  int undos = 0, hints = 0;  // the undos and hints that took effect
  // One random action of a player.
  void RandomAction(std::mt19937& random) {
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    const char* dirs[] = {"up", "down", "left", "right"};
    if (kind < 6 && HelpButtons::instance != nullptr) {
      // The HUD's undo (two in three) or hint, without waiting for the board to rest.
      if (kind < 4)
        undos += HelpButtons::instance->UndoButton();
      else
        hints += HelpButtons::instance->HintButton();
    } else if (kind < 70 && LevelObjectsSpawner::MovablesCount() > 0) {
      const int car = std::uniform_int_distribution<int>(0, LevelObjectsSpawner::MovablesCount() - 1)(random);
      sim->Handle(json({{"cmd", "swipe"}, {"car", car}, {"dir", dirs[random() % 4]}}).dump());
    } else if (kind < 88) {
      const int x = std::uniform_int_distribution<int>(0, 1079)(random);
      const int y = std::uniform_int_distribution<int>(0, 1919)(random);
      // Not the shop nor the house banner (which opens the store): the store would take
      // the screen (and coins) from the board.
      for (const char* store : {"HudCanvas/Panel/Shop", "AdsDummyCanvas/Banner"}) {
        engine::UIButtonInfo button;
        if (engine::UI::FindButton(store, button) && button.screenRect.Contains({static_cast<float>(x), static_cast<float>(y)}))
          return;
      }
      sim->Handle(json({{"cmd", "tap"}, {"x", x}, {"y", y}}).dump());
    } else if (kind < 94) {
      if (GameUIController* hud = UIController::GameUI()) hud->ReplayButton();
    } else {
      sim->Handle(R"({"cmd":"pause","paused":true})");
      sim->Handle(R"({"cmd":"step","frames":3})");
      sim->Handle(R"({"cmd":"pause","paused":false})");
    }
  }
};

TEST_F(SoakTest, TwoHundredLevelsOfRandomPlayKeepEveryRuleOnEveryFrame) {
  options.seed = 11;
  Launch();
  StartPlaying();
  std::mt19937 random(20261223);
  int skipped = 0, chestRooms = 0;
  for (int played = 0; played < kLevels; ++played) {
    const Level& level = *LevelController::CurrentLevel();
    const int counter = GameController::CurrentLevelId();
    const int coinsBefore = GameController::CoinsCount();
    int finishes = 0;
    bool wasWin = false;
    int nextAction = 0;
    int roomCoins = 0, roomOpenedWith = -1;  // coins the chest room paid after this level
    // Until the next level is on the board (its counter is saved before the chest room
    // or an interstitial that come in between).
    for (int frame = 0; LevelController::CurrentLevel() == &level; ++frame) {
      if (Korvane::UI::ChestRoomController::IsChestRoomOpened()) {
        // Three keys: open chests until the keys are gone, then close the room.
        if (roomOpenedWith < 0) {
          roomOpenedWith = Korvane::UI::ChestRoomController::CoinsAmount();
          ++chestRooms;
        }
        roomCoins = Korvane::UI::ChestRoomController::CoinsAmount() - roomOpenedWith;
        if (frame % 10 == 0) MetaDriver::SpendKeyOrCloseChestRoom();
        sim->Step(1);
        continue;
      }
      ASSERT_LT(frame, kFramesPerLevel + 40 * 60) << "level " << counter << " \"" << level.name << "\" never ended";
      if (frame == kFramesPerLevel && !GameController::WinStage()) {
        // A long game: the board must still be finishable from where it stands.
        ASSERT_TRUE(WaitUntil([] { return !LevelController::IsReplaying(); }, 5.0f));
        BoardGrid grid;
        ASSERT_TRUE(BoardGrid::FromLevel(level, grid));
        BoardGrid::State state;
        ASSERT_TRUE(WaitUntil([&] { return LiveBoard::Read(level, grid, state); }, 5.0f))
            << "level " << counter << " \"" << level.name << "\": cars still driving " << State()["level"]["cars"].dump();
        SolverOptions options;
        options.maxStates = 200000;
        EXPECT_NE(SolveBoard(grid, state, options).status, SolverResult::Status::Unsolvable)
            << "level " << counter << " \"" << level.name << "\" can no longer be finished";
        UIController::GameUI()->OnSkipVideo(true);
        ++skipped;
      }
      const json ads = ServicesDriver::AdsState();
      if (ads["interstitialShowing"].get<bool>()) {
        sim->Handle(R"({"cmd":"press","name":"AdsDummyCanvas/Interstitial/CloseInterstitialButton"})");
      } else if (ads["rewardedShowing"].get<bool>()) {
        // Watched to the end now and then (a skip, a five-fold reward), else closed.
        if (random() % 2 == 0) sim->Handle(R"({"cmd":"wait","seconds":3.2})");
        sim->Handle(R"({"cmd":"press","name":"AdsDummyCanvas/RewardedVideo/GetRewardButton"})");
        sim->Handle(R"({"cmd":"press","name":"AdsDummyCanvas/RewardedVideo/CloseRewardedVideoButton"})");
      } else if (const json purchases = ServicesDriver::PurchasesState(); !purchases["dialog"].is_null()) {
        // The settings column's remove-ads button asks the store.
        sim->Handle(R"({"cmd":"press","name":"PurchaseDialog/Dim/Panel/CancelButton"})");
      } else if (engine::GameObject* consent = engine::GameObject::Find("GDPRCanvas/Panel"); consent != nullptr && consent->activeInHierarchy()) {
        // The settings column's privacy button opens the consent panel.
        sim->Handle(R"({"cmd":"press","name":"GDPRCanvas/Panel/Window/PersonalisedButton"})");
      } else if (SettingsUIController* settings = UIController::SettingsUI();
                 settings != nullptr && settings->mainCanvas->enabled()) {
        // The pause screen's settings button opens the full-screen settings.
        sim->Handle(R"({"cmd":"press","name":"SettingsCanvas/Panel/Close"})");
      } else if (PauseUIController::IsShown()) {
        // A tap on the HUD's pause button; the player goes on.
        sim->Handle(R"({"cmd":"press","name":"PauseCanvas/Panel/Card/Resume"})");
      } else if (Korvane::UI::StoreUIController::IsOpen()) {
        // A chest room's skin prize can leave the store open over the board: the player closes it.
        sim->Handle(R"({"cmd":"press","name":"StoreCanvas/SafeArea/CloseHolder/Close"})");
      } else if (GameController::WinStage() && UITouchHandler::Enabled()) {
        sim->Handle(R"({"cmd":"tap","x":540,"y":300})");
      } else if (frame >= nextAction && frame < kFramesPerLevel) {
        RandomAction(random);
        nextAction = frame + std::uniform_int_distribution<int>(3, 40)(random);
      }
      sim->Step(1);
      finishes += GameController::WinStage() && !wasWin;
      wasWin = GameController::WinStage();
      const std::string problem = CheckFrame();
      ASSERT_EQ(problem, "") << "level " << counter << " \"" << level.name << "\", frame " << frame;
    }
    EXPECT_EQ(finishes, 1) << "level " << counter << " \"" << level.name << "\"";
    // Exactly the level's reward (no control hands it to the level-complete screen, whose
    // videos would multiply it), plus what the chest room paid after the level.
    const long long paid = GameController::CoinsCount() - coinsBefore - roomCoins;
    EXPECT_EQ(paid, LevelController::CoinReward(level.MovableObjectsCount(), counter)) << "level " << counter;
    WaitUntil([] { return UITouchHandler::Enabled(); }, 2.0f);
  }
  RecordProperty("skipped", skipped);
  RecordProperty("chestRooms", chestRooms);
  RecordProperty("undos", undos);
  RecordProperty("hints", hints);
}

}  // namespace
