// The level-complete screen, reached through UIController::ShowLevelComplete (no control of
// the game opens it): the amount and its ten-fold videos (saturating), one credit per
// reward, a continue only from the win stage, and the interstitial it shows when one is
// loaded.
#include <gtest/gtest.h>

#include <climits>

#include "game/game_fixture.h"
#include "presentation/environment_controller.h"
#include "platform/text.h"
#include "screens/game_ui_controller.h"
#include "screens/ui_controller.h"
#include "screens/win_ui_controller.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;

constexpr const char* kContinue = "WinCanvas/Panel/Backdrop";
constexpr const char* kX10 = "WinCanvas/Panel/Holder/Reward/X10Button";

class WinUITest : public GameTest {
 protected:
  json Screen() { return State()["winUI"]; }
  void Press(const char* path) { Cmd({{"cmd", "press"}, {"name", path}}); }
  // Watches the fake network's video to its end, or closes it early.
  void Video(bool watched) {
    Press(kX10);
    ASSERT_TRUE(State()["ads"]["rewardedShowing"]);
    if (watched) {
      Wait(3.2f);  // the video's countdown
      Press("AdsDummyCanvas/RewardedVideo/GetRewardButton");
    } else {
      Press("AdsDummyCanvas/RewardedVideo/CloseRewardedVideoButton");
    }
  }
  // Level 0 solved, its coins counted on the win panel.
  void WinFirstLevel() {
    Launch();
    StartPlaying();
    Swipe(0, "up");
    ASSERT_TRUE(WaitUntil([] { return GameController::WinStage() && UITouchHandler::Enabled(); }, 12.0f));
  }
};

TEST(WinUIMultiplied, TenTimesTheAmountHeldAtTheLargestInt) {
  const struct {
    int amount, multiplied;
  } cases[] = {{0, 0}, {12, 120}, {INT_MAX / 10, INT_MAX / 10 * 10}, {INT_MAX / 10 + 1, INT_MAX}, {INT_MAX, INT_MAX}};
  for (const auto& c : cases) EXPECT_EQ(WinUIController::Multiplied(c.amount), c.multiplied) << c.amount;
}

TEST_F(WinUITest, InTheWinStageItsVideosMultiplyTheAmountByTenAndAContinuePaysItOnce) {
  WinFirstLevel();
  UIController::ShowLevelComplete(14);
  Cmd({{"cmd", "tap"}, {"x", 540}, {"y", 300}});  // on the board while the screen still grows
  EXPECT_EQ(State()["currentLevelId"], 0) << "the board takes no tap under the screen";
  json s = Screen();
  EXPECT_TRUE(s["shown"]);
  EXPECT_EQ(s["title"], "LEVEL COMPLETE");
  EXPECT_EQ(s["coinsText"], "+14");
  Wait(0.6f);
  Video(true);
  EXPECT_EQ(Screen()["coinsText"], "+140");
  Video(false);
  EXPECT_EQ(Screen()["coinsText"], "+140") << "a video closed early changes nothing";
  Video(true);
  EXPECT_EQ(Screen()["coinsText"], "+1400") << "each watched video multiplies again";
  EXPECT_EQ(State()["coins"], 0) << "credited when the screen is left";

  Press(kContinue);
  s = State();
  EXPECT_EQ(s["coins"], 1400) << "exactly the amount shown";
  EXPECT_EQ(UIController::GameUI()->coinsAmountText->text(), "1400") << "the HUD's counter too";
  EXPECT_EQ(s["currentLevelId"], 1) << "and on to the next level";
  EXPECT_FALSE(s["winStage"]);
  EXPECT_FALSE(s["winUI"]["pending"]);
  Wait(0.6f);
  EXPECT_EQ(State()["screens"].dump().find("WinUI"), std::string::npos);

  // Shown again as it is: nothing to credit, and no level is skipped.
  Wait(1.0f);
  UIController::WinUI()->Show();
  s = Screen();
  EXPECT_EQ(s["title"], "PAUSED");
  EXPECT_FALSE(s["pending"]);
  Wait(0.6f);
  Press(kContinue);
  s = State();
  EXPECT_EQ(s["coins"], 1400);
  EXPECT_EQ(s["currentLevelId"], 1);
  EXPECT_FALSE(s["winUI"]["shown"]);
}

TEST_F(WinUITest, ARewardShownOutsideTheWinStageIsNeitherCreditedNorALevelSkipped) {
  Launch();
  StartPlaying();
  UIController::ShowLevelComplete(12);
  EXPECT_EQ(Screen()["coinsText"], "+12");
  Wait(0.6f);
  Press(kContinue);
  json s = State();
  EXPECT_EQ(s["coins"], 0);
  EXPECT_EQ(s["currentLevelId"], 0);
  EXPECT_FALSE(s["winUI"]["shown"]);
  EXPECT_TRUE(s["winUI"]["pending"]) << "kept for the win stage";
  // The level ends; the pending amount, saturated by its videos, is credited once.
  UIController::WinUI()->coins = INT_MAX / 10 + 1;
  UIController::WinUI()->OnX10Video(true);
  EXPECT_EQ(UIController::WinUI()->coins, INT_MAX);
  GameController::CollectCoins(5);
  Wait(0.6f);  // the screen slides away
  Swipe(0, "up");
  ASSERT_TRUE(WaitUntil([] { return GameController::WinStage(); }, 6.0f));
  UIController::WinUI()->Show();
  Wait(0.6f);
  Press(kContinue);
  EXPECT_EQ(GameController::CoinsCount(), INT_MAX) << "saturated, not overflowed";
  EXPECT_EQ(GameController::CurrentLevelId(), 1);
  Wait(1.5f);
  UIController::WinUI()->Show();
  Wait(0.6f);
  Press(kContinue);
  EXPECT_EQ(GameController::CurrentLevelId(), 1) << "a second continue is no second level";
}

TEST_F(WinUITest, OpeningTheScreenShowsALoadedInterstitialAtOnce) {
  WinFirstLevel();
  Cmd({{"cmd", "clock"}, {"advance", 200}});  // past the first interstitial's delay
  ASSERT_TRUE(State()["ads"]["interstitialLoaded"]);
  UIController::ShowLevelComplete(14);
  const json s = State();
  EXPECT_TRUE(s["ads"]["interstitialShowing"]);
  EXPECT_TRUE(s["winUI"]["shown"]) << "the screen's own animation runs underneath";
}

}  // namespace
