// The end of a level: the win panel and its coin rain counted to the end (also for coins
// that never land), the reward credited once, the five-fold reward, skips and replays,
// and the HUD that follows it all.
#include <gtest/gtest.h>

#include "board/coins_rain.h"
#include "board/level_objects_spawner.h"
#include "framework/settings/game_settings_prefs.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game_fixture.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/physics.h"
#include "platform/rect_transform.h"
#include "platform/ui.h"
#include "presentation/environment_controller.h"
#include "screens/game_ui_controller.h"
#include "screens/ui_controller.h"
#include "screens/ui_touch_handler.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;

// Shares the way to the win panel of level 0 among the tests. The helper's assertion ends only the
// helper, not the test that called it, so a level that was not won shows up in the following
// checks too.
class WinTest : public GameTest {
 protected:
  // Plays level 0 to its win panel with every coin counted.
  void FinishFirstLevel() {
    Launch();
    StartPlaying();
    Swipe(0, "up");
    // Returns as soon as the win stage begins, with touch still off. Tests that need the finished
    // count go on to wait for `UITouchHandler::Enabled()`.
    ASSERT_TRUE(WaitUntil([] { return GameController::WinStage(); }, 5.0f));
  }
};

// Walks the whole sequence in order: touch goes off, the HUD slides out, the coins are counted,
// touch returns, and one tap credits the reward and loads the next level.
TEST_F(WinTest, TheCoinRainIsCountedOnTheWinPanelAndATapCreditsItOnceAndGoesOn) {
  WithoutTutorials();  // the next level's tutorial would hide the HUD's buttons
  FinishFirstLevel();
  json s = State();
  EXPECT_FALSE(s["touchEnabled"]);
  EXPECT_TRUE(s["environment"]["winPanel"]["active"]);
  // One car doubles to 2, which the coin rule raises to its lower limit of 14 at the even counter
  // 0.
  EXPECT_EQ(s["environment"]["winAmountOfCoins"], 14);
  Wait(0.6f);
  s = State();
  EXPECT_FALSE(s["hud"]["skip"]["shown"]) << "slid out";
  EXPECT_FALSE(s["hud"]["shop"]["shown"]);
  // Touch comes back only when the count is complete, which makes it the signal for the end of the
  // rain here and in the tests below.
  ASSERT_TRUE(WaitUntil([] { return UITouchHandler::Enabled(); }, 10.0f));
  s = State();
  EXPECT_EQ(s["environment"]["collectedAmount"], 14);
  EXPECT_EQ(s["environment"]["winPanel"]["coinsText"], "+14");
  EXPECT_TRUE(s["environment"]["winPanel"]["rewardButton"]);
  EXPECT_EQ(s["coins"], 0) << "credited on the tap, not before";
  Wait(1.6f);
  EXPECT_TRUE(State()["environment"]["winPanel"]["noThanks"]);
  Cmd({{"cmd", "tap"}, {"x", 540}, {"y", 300}});
  s = State();
  EXPECT_EQ(s["coins"], 14);
  EXPECT_EQ(s["currentLevelId"], 1);
  EXPECT_EQ(s["actualLevelId"], 1);
  EXPECT_FALSE(s["winStage"]);
  // Going on without a video adds one to the 5 of a first launch.
  EXPECT_EQ(s["turnsAfterRewardVideo"], 6);
  EnvironmentController* environment = LevelController::Environment();
  // The tap has already collected. Calling the method directly goes round the touch handling, so
  // the guard against a second credit must lie in the collecting itself.
  environment->CollectCoins();
  EXPECT_EQ(GameController::CoinsCount(), 14) << "one reward per win sequence";
  Wait(1.2f);
  s = State();
  EXPECT_TRUE(s["hud"]["skip"]["shown"]);
  EXPECT_TRUE(s["hud"]["shop"]["shown"]);
  EXPECT_EQ(s["level"]["name"], "sideways");
  EXPECT_EQ(s["hud"]["levelText"], "LEVEL 2");
  EXPECT_FALSE(s["environment"]["winPanel"]["active"]);
}

// The count must not depend on coins coming to rest, or touch would never return and the player
// would be stuck on the win panel.
TEST_F(WinTest, CoinsThatNeverLandAreCountedAllTheSame) {
  Launch();
  StartPlaying();
  // Without its floor the scenery has nothing to catch the coins. It is switched off before the
  // swipe, so that no coin has landed yet.
  engine::GameObject::Find("EnvironmentRoot/Environment_9/Floor")->SetActive(false);
  Swipe(0, "up");
  ASSERT_TRUE(WaitUntil([] { return GameController::WinStage(); }, 5.0f));
  EXPECT_TRUE(WaitUntil([] { return UITouchHandler::Enabled(); }, 12.0f)) << "the win stage always ends";
  EXPECT_EQ(State()["environment"]["collectedAmount"], 14);
}

// The video's answer is given directly, without the ad screen. The 14 coins already rained stay, 4
// x 14 = 56 more come down, and 70 are credited together at the end.
TEST_F(WinTest, AWatchedRewardVideoRainsFourTimesMoreAndCreditsFiveTimesOnce) {
  FinishFirstLevel();
  ASSERT_TRUE(WaitUntil([] { return UITouchHandler::Enabled(); }, 10.0f));
  EnvironmentController* environment = LevelController::Environment();
  environment->OnRewardVideo(true);
  EXPECT_EQ(GameController::TurnsAfterRewardVideo(), 0);
  EXPECT_EQ(environment->winAmountOfCoins, 70);
  // Touch is off again during the second rain, so a tap cannot move on before all 70 are counted.
  EXPECT_FALSE(UITouchHandler::Enabled());
  environment->OnRewardVideo(true);  // a second answer changes nothing
  EXPECT_EQ(environment->winAmountOfCoins, 70);
  // No tap is sent: after a watched video the sequence credits the coins and moves on by itself.
  ASSERT_TRUE(WaitUntil([] { return !GameController::WinStage(); }, 12.0f));
  EXPECT_EQ(GameController::CoinsCount(), 70);
  EXPECT_EQ(GameController::CurrentLevelId(), 1);
}

// A refused bonus must not cost the player the earned coins. It acts like a plain continue, at
// once: 14 coins, the next level, and the turn count up from 5 to 6.
TEST_F(WinTest, AVideoClosedEarlyCreditsTheBaseRewardAndGoesOn) {
  FinishFirstLevel();
  ASSERT_TRUE(WaitUntil([] { return UITouchHandler::Enabled(); }, 10.0f));
  LevelController::Environment()->OnRewardVideo(false);
  EXPECT_EQ(GameController::CoinsCount(), 14);
  EXPECT_EQ(GameController::TurnsAfterRewardVideo(), 6);
  EXPECT_FALSE(GameController::WinStage());
}

// The same payout as with a direct answer, but reached through the button and the ad screen, so
// the wiring between them is covered too.
TEST_F(WinTest, TheRewardButtonIsPressedThroughItsColliderAndAWatchedVideoPaysFiveTimes) {
  FinishFirstLevel();
  ASSERT_TRUE(WaitUntil([] { return UITouchHandler::Enabled(); }, 10.0f));
  // The button is part of the scenery, so its full path is looked up in the list of buttons on
  // offer instead of being written out here.
  const json ui = Cmd({{"cmd", "ui"}});
  std::string path;
  for (const auto& b : ui["buttons"])
    if (b["name"].get<std::string>().find("RewardButton") != std::string::npos) path = b["name"];
  ASSERT_FALSE(path.empty()) << ui.dump();
  Cmd({{"cmd", "press"}, {"name", path}});
  EXPECT_TRUE(State()["ads"]["rewardedShowing"]) << "the fake network shows its video";
  EXPECT_TRUE(GameController::WinStage());
  Wait(3.2f);  // the video's countdown
  Cmd({{"cmd", "press"}, {"name", "AdsDummyCanvas/RewardedVideo/GetRewardButton"}});
  EXPECT_EQ(GameController::TurnsAfterRewardVideo(), 0);
  ASSERT_TRUE(WaitUntil([] { return !GameController::WinStage(); }, 12.0f));
  EXPECT_EQ(GameController::CoinsCount(), 70);
}

// The level can be finished from two sides, by the skip and by a car reaching its exit. Whichever
// comes first must shut out the other, or a second rain would start.
TEST_F(WinTest, ASkipFinishesTheLevelOnceEvenWithACarOnItsWayOut) {
  PlayLevel("two-cars");
  Cmd({{"cmd", "press"}, {"name", "HudCanvas/Panel/Skip"}});
  EXPECT_TRUE(State()["ads"]["rewardedShowing"]);
  Cmd({{"cmd", "press"}, {"name", "AdsDummyCanvas/RewardedVideo/CloseRewardedVideoButton"}});
  EXPECT_FALSE(GameController::WinStage()) << "a video closed early skips nothing";
  Swipe(0, "up");
  // A few frames let the swiped car set off, so the skip arrives while it is still on its way.
  sim->Step(3);
  UIController::GameUI()->OnSkipVideo(true);
  EXPECT_TRUE(GameController::WinStage());
  EXPECT_EQ(GameController::TurnsAfterRewardVideo(), 0);
  // Kept for comparison: a second finish would put more coins in the air than this. Two cars
  // double to 4, so the reward is the lower limit of 14.
  const int rained = State()["coinsInFlight"];
  EXPECT_EQ(rained, 14);
  // The car that was leaving reaches its exit during the hide: no second finish.
  Wait(3.0f);
  EXPECT_EQ(LevelController::Environment()->winAmountOfCoins, 14);
  EXPECT_LE(State()["coinsInFlight"].get<int>(), rained);
  EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 0);
  UIController::GameUI()->OnSkipVideo(true);
  EXPECT_EQ(LevelController::Environment()->winAmountOfCoins, 14) << "a skip from the win stage does nothing";
}

// A replay must bring back even a car that is already driving out, and must cancel that exit so
// that it does not count towards a win.
TEST_F(WinTest, ReplayPutsTheCarsBackAfterTheFirstSwipe) {
  WithoutTutorials();  // no replay during a tutorial
  PlayLevel("take-turns");
  // The cells are noted before any swipe, as the reference for where the replay has to put each
  // car.
  const json start = State()["level"]["cars"];
  GameUIController* hud = UIController::GameUI();
  hud->ReplayButton();
  EXPECT_FALSE(LevelController::IsReplaying()) << "nothing to replay before a swipe";
  // This first swipe is what makes the replay button appear and a replay possible.
  Swipe(1, "left");
  ASSERT_TRUE(WaitUntil([] { return LevelObjectsSpawner::GetCar(1)->IsFinishing(); }, 1.0f));
  Wait(0.5f);
  EXPECT_TRUE(State()["hud"]["replay"]["shown"]);
  Cmd({{"cmd", "press"}, {"name", "HudCanvas/Panel/Replay"}});
  EXPECT_TRUE(LevelController::IsReplaying());
  ASSERT_TRUE(WaitUntil([] { return !LevelController::IsReplaying(); }, 4.0f));
  const json s = State();
  ASSERT_EQ(s["level"]["cars"].size(), 2u);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(s["level"]["cars"][i]["cell"], start[i]["cell"]);
  EXPECT_FALSE(s["winStage"]) << "the car that left during the replay does not finish the level";
  EXPECT_FALSE(s["hud"]["replay"]["shown"]);
}

// One key shows the row of slots for a moment and hides it again, while a full set of three stays.
// The number of lit keys and the visibility of the slots are therefore checked separately.
TEST_F(WinTest, TheHudShowsKeySlotsBrieflyAndKeepsThreeKeysPulsing) {
  Launch();
  Wait(1.0f);
  GameUIController* hud = UIController::GameUI();
  hud->SetKeysAmount(1);
  Wait(0.9f);
  json keys = State()["hud"];
  EXPECT_EQ(keys["keysLit"], 1);
  EXPECT_GT(keys["keys"][2]["scale"].get<float>(), 0.9f) << "all three slots shown";
  Wait(2.0f);
  keys = State()["hud"];
  for (int i = 0; i < 3; ++i) EXPECT_EQ(keys["keys"][i]["scale"].get<float>(), 0.0f) << "and shrunk away again";
  hud->SetKeysAmount(3);
  Wait(6.0f);
  keys = State()["hud"];
  EXPECT_EQ(keys["keysLit"], 3);
  // The pulse changes each key's scale all the time, so the sum is checked against 2.5, a little
  // under the 3 of three keys at full size.
  float visible = 0.0f;
  for (int i = 0; i < 3; ++i) visible += keys["keys"][i]["scale"].get<float>();
  EXPECT_GT(visible, 2.5f) << "three keys stay on screen, pulsing";
}

// The HUD must follow the safe area at once, both when a notch appears and when the whole screen
// changes its size.
TEST_F(GameTest, TheHudKeepsBelowTheSafeAreaWhenTheScreenChanges) {
  Launch();
  GameUIController* hud = UIController::GameUI();
  // The top of the HUD's top row on screen, pixels from the bottom.
  const auto top = [hud] {
    // Brings the layout up to date on the spot, since no frame is stepped between changing the
    // screen and measuring it.
    engine::Canvas::ForceUpdateCanvases();
    return engine::UI::ScreenRect(hud->safeAreaPanel).yMax();
  };
  EXPECT_NEAR(top(), 1920.0f, 0.5f);
  engine::Screen::SetSafeArea({0.0f, 0.0f, 1080.0f, 1800.0f});  // a notch of 120 pixels
  EXPECT_NEAR(top(), 1800.0f, 0.5f);
  // The safe area does not simply follow from the size, so it is set anew: the full 1536 pixels of
  // height, without a notch.
  engine::Screen::SetSize(2048, 1536);
  engine::Screen::SetSafeArea({0.0f, 0.0f, 2048.0f, 1536.0f});
  EXPECT_NEAR(top(), 1536.0f, 0.5f);
}


// Skips through the real buttons, from the HUD to the ad's reward button, which can be pressed
// once the countdown has run out. The turn count falls to 0 as after any watched video.
TEST_F(WinTest, AWatchedSkipVideoFinishesTheLevel) {
  Launch();
  StartPlaying();
  Cmd({{"cmd", "press"}, {"name", "HudCanvas/Panel/Skip"}});
  Wait(3.2f);
  Cmd({{"cmd", "press"}, {"name", "AdsDummyCanvas/RewardedVideo/GetRewardButton"}});
  EXPECT_TRUE(GameController::WinStage());
  EXPECT_EQ(GameController::TurnsAfterRewardVideo(), 0);
}

// The tap credits the coins at once, but the change of level hangs on the ad being closed. The 5
// turns of a first launch already meet the turn rule, so only the time has to be moved forward.
TEST_F(WinTest, AfterTheTimeGateAnInterstitialComesBetweenTwoLevels) {
  FinishFirstLevel();
  ASSERT_TRUE(WaitUntil([] { return UITouchHandler::Enabled(); }, 10.0f));
  Cmd({{"cmd", "clock"}, {"advance", 200}});  // past the first interstitial's delay
  Cmd({{"cmd", "tap"}, {"x", 540}, {"y", 300}});
  json s = State();
  EXPECT_TRUE(s["ads"]["interstitialShowing"]);
  EXPECT_TRUE(s["winStage"]) << "the next level waits for the interstitial";
  EXPECT_EQ(s["coins"], 14);
  Cmd({{"cmd", "press"}, {"name", "AdsDummyCanvas/Interstitial/CloseInterstitialButton"}});
  s = State();
  EXPECT_FALSE(s["winStage"]);
  EXPECT_EQ(s["currentLevelId"], 1);
}

// The limit lies between 4 and 5 turns. The no-ads case has 9 turns, more than enough, so that its
// refusal can only come from the setting.
TEST_F(GameTest, InterstitialsWaitForFiveContinuesAfterAWatchedVideoAndNeverShowWithNoAds) {
  Launch();
  struct Case {
    bool noAds;
    int turns;
    bool allowed;
    const char* line;
  } cases[] = {{false, 5, true, nullptr},
               {false, 4, false, "[AdsManager]: Custom condition - TurnsAfterRewardVideo <= 4"},
               {true, 9, false, "[AdsManager]: Custom condition - ads is disabled"}};
  for (const Case& c : cases) {
    Korvane::GameSettingsPrefs::Set("no_ads", c.noAds);
    GameController::SetTurnsAfterRewardVideo(c.turns);
    // Empties the log for each case, so a reason left by an earlier one cannot satisfy the check.
    engine::Log::Take();
    EXPECT_EQ(GameController::ExtraInterstitialCondition(), c.allowed) << c.turns;
    // The allowed case has no reason to look for.
    if (c.line != nullptr) {
      EXPECT_TRUE(engine::Log::Contains(c.line));
    }
  }
}

}  // namespace
