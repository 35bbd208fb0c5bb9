// Advertising and the remove-ads purchase as a player meets them: two levels on the
// fake network, the five-fold reward video, a level skipped by video, then the purchase,
// after which banner and interstitials stay away, also after a relaunch. The release
// switch's level events over a few levels.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "sdk/event_journal.h"

#include "game/game_controller.h"
#include "game/game_fixture.h"
#include "screens/pause_ui_controller.h"
#include "screens/ui_touch_handler.h"
#include "services/iap_manager.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;

class ServicesScenario : public GameTest {
 protected:
  json Ads() { return State()["ads"]; }

  // Presses the first listed button whose path ends with `suffix`; false when none is up.
  bool PressEndingWith(const std::string& suffix) {
    const json buttons = Cmd({{"cmd", "ui"}})["buttons"];
    for (const json& b : buttons) {
      const std::string name = b["name"];
      if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        Cmd({{"cmd", "press"}, {"name", name}});
        return true;
      }
    }
    return false;
  }

  // Waits for the button to be listed (a countdown or a fade may hold it back), then presses it.
  bool PressWhenListed(const std::string& suffix, float seconds) {
    for (int frames = static_cast<int>(seconds * 60.0f); frames > 0; frames -= 6) {
      if (PressEndingWith(suffix)) return true;
      sim->Step(6);
    }
    return false;
  }

  // The win panel's reward button: a world-space button pressed by a tap through the scene.
  bool PressRewardButton() {
    // Touch comes back once the button has faded in.
    if (!WaitUntil([] { return GameController::WinStage() && UITouchHandler::Enabled(); }, 15.0f)) return false;
    return PressWhenListed("WinCanvas/RewardButton", 10.0f);
  }
};

TEST_F(ServicesScenario, VideosPayAndSkipAndTheRemoveAdsPurchaseLastsAcrossARelaunch) {
  Launch();
  Cmd({{"cmd", "ads"}, {"set", {{"dummyRewardCountdown", 1}}}});
  StartPlaying();

  // Level 1: solved and continued with the base reward; too early for an interstitial.
  ASSERT_TRUE(PlaySolution());
  ASSERT_TRUE(ContinueFromWinStage());
  Wait(1.2f);
  EXPECT_EQ(State()["coins"], 14);
  EXPECT_FALSE(Ads()["interstitialShowing"]);
  EXPECT_TRUE(Ads()["bannerShown"]) << Ads().dump();

  // Level 2, past the time gate: continuing shows the interstitial; closing it goes on.
  Cmd({{"cmd", "clock"}, {"advance", 600}});
  ASSERT_TRUE(PlaySolution());
  ASSERT_TRUE(ContinueFromWinStage());
  ASSERT_TRUE(WaitUntil([this] { return Ads()["interstitialShowing"].get<bool>(); }, 2.0f)) << Ads().dump();
  ASSERT_TRUE(PressWhenListed("Interstitial/CloseInterstitialButton", 3.0f));
  ASSERT_TRUE(WaitUntil([] { return !GameController::WinStage(); }, 5.0f));
  EXPECT_EQ(State()["currentLevelId"], 2);
  Wait(1.2f);

  // Level 3: the reward button plays the video; watched to the end it pays five times.
  const int coinsBefore = State()["coins"];
  ASSERT_TRUE(PlaySolution());
  ASSERT_TRUE(PressRewardButton()) << Cmd({{"cmd", "ui"}}).dump();
  ASSERT_TRUE(WaitUntil([this] { return Ads()["rewardedShowing"].get<bool>(); }, 3.0f)) << Ads().dump();
  ASSERT_TRUE(PressWhenListed("RewardedVideo/GetRewardButton", 5.0f));
  ASSERT_TRUE(WaitUntil([] { return !GameController::WinStage(); }, 30.0f));
  const int baseReward = State()["environment"]["winAmountOfCoins"].get<int>() / 5;
  EXPECT_GE(baseReward, 14);
  EXPECT_EQ(State()["coins"], coinsBefore + 5 * baseReward);
  EXPECT_EQ(State()["turnsAfterRewardVideo"], 0);
  EXPECT_EQ(Ads()["lastRewardedCallback"], true);
  Wait(1.2f);

  // Level 4 teaches blocking: its tutorial keeps the skip button away; solved as scripted.
  EXPECT_FALSE(PressEndingWith("HudCanvas/Panel/Skip")) << "no skip button on a tutorial level";
  ASSERT_TRUE(PlaySolution());
  ASSERT_TRUE(ContinueFromWinStage());
  Wait(1.2f);

  // Level 5: skipped by a watched video; the level ends as if solved.
  const int levelBeforeSkip = State()["currentLevelId"];
  ASSERT_TRUE(WaitUntil([this] { return Ads()["rewardedLoaded"].get<bool>(); }, 10.0f));
  ASSERT_TRUE(PressEndingWith("HudCanvas/Panel/Skip")) << Cmd({{"cmd", "ui"}}).dump();
  ASSERT_TRUE(PressWhenListed("RewardedVideo/GetRewardButton", 5.0f));
  ASSERT_TRUE(WaitUntil([] { return GameController::WinStage(); }, 10.0f)) << "the skip finishes the level";
  ASSERT_TRUE(ContinueFromWinStage());
  Wait(1.2f);
  EXPECT_EQ(State()["currentLevelId"], levelBeforeSkip + 1);

  // The remove-ads purchase, confirmed in the store's dialog: the banner goes at once.
  IAPManager::BuyProduct(ProductKeyType::NoAds);
  ASSERT_TRUE(PressWhenListed("PurchaseDialog/Dim/Panel/ConfirmButton", 3.0f));
  ASSERT_TRUE(WaitUntil([this] { return State()["noAds"].get<bool>(); }, 3.0f)) << State()["purchases"].dump();
  Wait(0.5f);
  EXPECT_FALSE(Ads()["bannerShown"]);

  // After a relaunch the interstitial would be due again (time gate passed, the turn
  // counter back at 5, as for level 2 above); with ads removed none is shown, and the
  // banner stays away, while rewarded videos are still offered.
  Cmd({{"cmd", "relaunch"}});
  EXPECT_TRUE(State()["noAds"]);
  StartPlaying();
  Cmd({{"cmd", "clock"}, {"advance", 600}});
  ASSERT_TRUE(PlaySolution());
  ASSERT_TRUE(ContinueFromWinStage());
  bool interstitialShown = false;
  ASSERT_TRUE(WaitUntil(
      [&] {
        interstitialShown |= Ads()["interstitialShowing"].get<bool>();
        return !GameController::WinStage();
      },
      5.0f));
  Wait(1.2f);
  const json ads = Ads();
  EXPECT_FALSE(interstitialShown) << ads.dump();
  EXPECT_FALSE(ads["bannerShown"]) << ads.dump();
  EXPECT_TRUE(ads["rewardedLoaded"]) << ads.dump();
  EXPECT_EQ(State()["invariants"], "");
}

// The player build's banner is a house creative for a locked skin: a tap opens the store.
TEST_F(ServicesScenario, TheHouseBannerPromotesALockedSkinAndOpensTheStore) {
  Launch();
  StartPlaying();
  ASSERT_TRUE(WaitUntil([this] { return Ads()["bannerShown"].get<bool>(); }, 5.0f)) << Ads().dump();
  EXPECT_EQ(Ads()["creatives"], "house");
  const auto* headline = engine::GameObject::Find("AdsDummyCanvas/Banner/House/Headline");
  ASSERT_NE(headline, nullptr);
  EXPECT_EQ(headline->GetComponent<engine::Text>()->text(), "Sport") << "the first locked car of the catalogue";
  // Not from the pause screen (the game is frozen under it).
  ASSERT_TRUE(PressEndingWith("HudCanvas/Panel/SafeArea/Pause"));
  sim->Step(4);
  ASSERT_TRUE(PauseUIController::IsShown());
  ASSERT_TRUE(PressEndingWith("AdsDummyCanvas/Banner"));
  sim->Step(2);
  EXPECT_FALSE(State()["store"]["open"]);
  PauseUIController::instance->ResumeButton();
  Wait(0.5f);
  ASSERT_TRUE(PressEndingWith("AdsDummyCanvas/Banner"));
  sim->Step(2);
  EXPECT_TRUE(State()["store"]["open"]);
  Cmd({{"cmd", "ads"}, {"set", {{"dummyCreatives", "test"}}}});
  EXPECT_EQ(Ads()["creatives"], "test");
  const json bad = json::parse(sim->Handle(R"({"cmd":"ads","set":{"dummyCreatives":"loud"}})"));
  EXPECT_FALSE(bad["ok"]);
  EXPECT_EQ(Ads()["creatives"], "test") << "a bad value changes nothing";
}

// The driver plays the shipped game, so level events reach the analytics stand-in, in
// the order of the levels; with the switch off only the social SDK's own lines are
// written.
TEST_F(ServicesScenario, LevelEventsReachTheJournalInLevelOrderWithTheReleaseSwitchOn) {
  for (const bool release : {true, false}) {
    SCOPED_TRACE(release ? "release on" : "release off");
    options.dataDir = engine::testing::FreshDirectory("game");
    AnswerConsent(options.dataDir);
    WithoutTutorials();
    options.release = release;
    Launch();
    StartPlaying();
    for (int level = 0; level < 3; ++level) {
      ASSERT_TRUE(PlaySolution()) << level;
      ASSERT_TRUE(ContinueFromWinStage()) << level;
      Wait(1.6f);  // the transition into the next level
    }
    std::string text;
    engine::Files::Read(engine::EventJournal::FilePath(), text);
    std::vector<std::string> levelEvents;
    int sessionStarts = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      const json event = json::parse(line);
      const std::string name = event.value("name", "");
      sessionStarts += name == "Session Start";
      if (name == "Level Started" || name == "Level Complete")
        levelEvents.push_back(name + " " + std::to_string(event["parameters"]["Level Number"].get<int>()));
    }
    EXPECT_EQ(sessionStarts, 1) << text;
    const std::vector<std::string> expected =
        release ? std::vector<std::string>{"Level Complete 0", "Level Started 1", "Level Complete 1", "Level Started 2",
                                           "Level Complete 2", "Level Started 3"}
                : std::vector<std::string>{};
    EXPECT_EQ(levelEvents, expected) << text;
  }
}

}  // namespace
