// The pause screen: game time and sound stand still under it, it shows no advertisement
// even past the interstitial gate, the win panel keeps its reward, Replay level restarts the
// level; an application sent away (hidden tab, minimised window) freezes the game the
// same way and coming back resumes it.
#include <gtest/gtest.h>

#include "game/game_fixture.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;

constexpr const char* kPause = "HudCanvas/Panel/SafeArea/Pause";
constexpr const char* kResume = "PauseCanvas/Panel/Card/Resume";
constexpr const char* kReplay = "PauseCanvas/Panel/Card/Replay";

class PauseTest : public GameTest {
 protected:
  void Press(const char* path) {
    Cmd({{"cmd", "press"}, {"name", path}});
    sim->Step(4);  // the framework button's release animation (unscaled time)
  }
  bool Listed(const char* path) {
    const json reply = Cmd({{"cmd", "ui"}});
    for (const json& button : reply["buttons"])
      if (button["name"].get<std::string>() == path) return true;
    return false;
  }
};

TEST_F(PauseTest, TimeAndSoundStandStillWithoutAnAdAndTheWinPanelKeepsItsReward) {
  Launch();
  StartPlaying();
  Cmd({{"cmd", "clock"}, {"advance", 600}});  // well past the interstitial gate
  ASSERT_TRUE(WaitUntil([this] { return State()["ads"]["interstitialLoaded"].get<bool>(); }, 5.0f));
  Swipe(0, "up");
  Press(kPause);
  json s = State();
  ASSERT_TRUE(s["pause"]["shown"]);
  EXPECT_EQ(s["pause"]["timeScale"], 0.0f);
  EXPECT_TRUE(s["audio"]["paused"]);
  EXPECT_EQ(s["audio"]["audible"], 0);
  const float time = s["time"];
  const json car = s["level"]["cars"][0]["position"];
  Wait(2.0f);
  s = State();
  EXPECT_EQ(s["time"], time) << "game time stands still";
  EXPECT_EQ(s["level"]["cars"][0]["position"], car) << "the car waits where it was";
  EXPECT_FALSE(s["ads"]["interstitialShowing"]) << "a pause is no place for an advertisement";
  EXPECT_FALSE(Listed(kReplay)) << "nothing to replay in a tutorial level's first swipe";

  Press(kResume);
  s = State();
  EXPECT_FALSE(s["pause"]["shown"]);
  EXPECT_EQ(s["pause"]["timeScale"], 1.0f);
  EXPECT_FALSE(s["audio"]["paused"]);
  ASSERT_TRUE(WaitUntil([] { return GameController::WinStage() && UITouchHandler::Enabled(); }, 12.0f));
  const int reward = State()["environment"]["winAmountOfCoins"];
  EXPECT_GT(reward, 0);

  // Paused in the win stage: the panel's reward stays the panel's, paid once by the tap.
  Press(kPause);
  EXPECT_FALSE(State()["ads"]["interstitialShowing"]);
  Press(kResume);
  s = State();
  EXPECT_EQ(s["environment"]["winAmountOfCoins"], reward);
  EXPECT_EQ(s["coins"], 0);
  EXPECT_FALSE(s["winUI"]["shown"]) << "the level-complete screen never takes the reward";
  ASSERT_TRUE(ContinueFromWinStage());
  WaitUntil([] { return !GameController::WinStage(); }, 3.0f);
  EXPECT_EQ(State()["coins"], reward);
}

TEST_F(PauseTest, ReplayLevelPutsTheBoardBackAsItStarted) {
  PlayLevel("two-cars");
  const json start = State()["level"]["cars"];
  const json hint = Cmd({{"cmd", "hint"}});
  Swipe(hint["car"], hint["dir"].get<std::string>().c_str());
  Wait(3.0f);
  ASSERT_FALSE(GameController::WinStage());
  Press(kPause);
  ASSERT_TRUE(Listed(kReplay)) << "a swipe was made: the level can be replayed";
  Press(kReplay);
  EXPECT_FALSE(State()["pause"]["shown"]);
  ASSERT_TRUE(WaitUntil([] { return !LevelController::IsReplaying(); }, 5.0f));
  Wait(1.5f);
  const json cars = State()["level"]["cars"];
  ASSERT_EQ(cars.size(), start.size());
  for (std::size_t i = 0; i < cars.size(); ++i) EXPECT_EQ(cars[i]["cell"], start[i]["cell"]) << "car " << i;
}

TEST_F(PauseTest, AnApplicationSentAwayFreezesAndComingBackResumes) {
  Launch();
  StartPlaying();
  Cmd({{"cmd", "pause"}, {"paused", true}});
  json s = State();
  EXPECT_TRUE(s["pause"]["frozen"]);
  EXPECT_FALSE(s["pause"]["shown"]) << "no screen for a hidden tab";
  EXPECT_TRUE(s["audio"]["paused"]);
  Cmd({{"cmd", "pause"}, {"paused", false}});
  s = State();
  EXPECT_FALSE(s["pause"]["frozen"]);
  EXPECT_EQ(s["pause"]["timeScale"], 1.0f);
  EXPECT_FALSE(s["audio"]["paused"]);

  // With the player's own pause screen open, coming back keeps the game paused.
  Press(kPause);
  Cmd({{"cmd", "pause"}, {"paused", true}});
  Cmd({{"cmd", "pause"}, {"paused", false}});
  s = State();
  EXPECT_TRUE(s["pause"]["shown"]);
  EXPECT_TRUE(s["pause"]["frozen"]);
  EXPECT_EQ(s["pause"]["timeScale"], 0.0f);
}

}  // namespace
