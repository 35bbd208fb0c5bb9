// Scenarios of the screens through the driver: a fresh player guided through the tutorial
// levels, the sound switch silencing the game across a relaunch, and the daily reward
// across clock changes and relaunches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/game_fixture.h"
#include "meta/daily_reward.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;

class ScreensScenario : public GameTest {
 protected:
  void Press(const char* path) {
    Cmd({{"cmd", "press"}, {"name", path}});
    Cmd({{"cmd", "step"}, {"frames", 4}});  // the button's release animation
  }
  bool Logged(const std::string& line) {
    const json lines = Cmd({{"cmd", "log"}})["lines"];
    return std::any_of(lines.begin(), lines.end(), [&](const json& l) { return l["text"] == line; });
  }
  // The most sources heard at once over `seconds` (a playing source at volume 0 is silent).
  int MostAudible(float seconds) {
    int most = 0;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
      most = std::max(most, State()["audio"]["audible"].get<int>());
      Cmd({{"cmd", "step"}, {"frames", 1}});
    }
    return most;
  }
};

const char* kDirs[] = {"up", "down", "left", "right"};
std::string DirOf(const std::string& tutorial) {
  return tutorial == "Top" ? "up" : tutorial == "Down" ? "down" : tutorial == "Left" ? "left" : "right";
}

TEST_F(ScreensScenario, AFreshPlayerIsGuidedThroughTheTutorialLevelsAndEveryOtherSwipeIsRefused) {
  Launch();
  StartPlaying();
  int guidedLevels = 0;
  for (int played = 0; played < 4; ++played) {
    Wait(1.2f);  // on a level reached by a transition the tutorial starts a second in
    json s = State();
    const std::string level = s["level"]["name"];
    if (!s["tutorial"]["active"].get<bool>()) {
      // The untutored level among them is played freely.
      EXPECT_EQ(level, "two-cars");
      for (const json& car : s["level"]["cars"]) EXPECT_TRUE(car["interactable"]) << level;
      ASSERT_TRUE(PlaySolution());
      ASSERT_TRUE(ContinueFromWinStage());
      continue;
    }
    ++guidedLevels;
    while (State()["tutorial"]["active"].get<bool>()) {
      Wait(0.6f);  // the previous step's pointer fades before the next car lights up
      s = State();
      const int car = s["tutorial"]["car"];
      const std::string right = DirOf(s["tutorial"]["direction"]);
      const int step = s["tutorial"]["step"];
      for (const json& other : s["level"]["cars"])
        EXPECT_EQ(other["interactable"], other["index"] == car) << level << " step " << step;
      for (const char* button : {"replay", "skip", "shop"}) EXPECT_FALSE(s["hud"][button]["shown"]) << level << " " << button;
      for (const char* button : {"hint", "undo"}) EXPECT_FALSE(s["hud"]["help"][button]["shown"]) << level << " " << button;
      // Every wrong swipe, on the step's car or another one, leaves the board as it is.
      for (const json& other : s["level"]["cars"])
        for (const char* dir : kDirs) {
          if ((other["index"] == car && dir == right) || other["finishing"].get<bool>()) continue;
          Swipe(other["index"], dir);
          const json after = State();
          ASSERT_EQ(after["tutorial"]["step"], step) << level << ": car " << other["index"] << " " << dir;
          for (const json& c : after["level"]["cars"])
            ASSERT_FALSE(c["moving"] && !c["finishing"]) << level << ": car " << other["index"] << " " << dir;
        }
      Swipe(car, right.c_str());
      EXPECT_TRUE(State()["level"]["cars"][static_cast<std::size_t>(car)]["moving"]) << level << " step " << step;
    }
    ASSERT_TRUE(ContinueFromWinStage()) << level << ": the scripted swipes clear the board";
  }
  EXPECT_EQ(guidedLevels, 3);
  Wait(1.2f);
  const json s = State();
  EXPECT_EQ(s["currentLevelId"], 4);
  EXPECT_FALSE(s["tutorial"]["active"]) << "past the tutorial levels";
  EXPECT_TRUE(s["hud"]["skip"]["shown"]);
  EXPECT_TRUE(s["hud"]["help"]["hint"]["shown"]) << "hint and undo come back after the tutorials";
}

TEST_F(ScreensScenario, SoundSwitchedOffSilencesEverySoundAndStaysOffAfterARelaunch) {
  Launch();
  StartPlaying();
  EXPECT_GT(State()["audio"]["audible"].get<int>(), 0) << "the background music plays";
  Press("HudCanvas/Panel/SafeArea/Settings");
  Wait(1.0f);
  Press("HudCanvas/Panel/SafeArea/SettingsColumn/Sound");
  json s = State();
  EXPECT_EQ(s["settings"]["sound"], 0.0);
  EXPECT_FALSE(s["settings"]["soundSwitch"]);
  EXPECT_EQ(s["audio"]["audible"], 0);
  // A whole level: pop-in, a car driving off, the coin rain, the button sound of the cog.
  Press("HudCanvas/Panel/SafeArea/Settings");
  Swipe(0, "up");
  EXPECT_EQ(MostAudible(6.0f), 0);
  ASSERT_TRUE(ContinueFromWinStage());
  EXPECT_EQ(MostAudible(2.0f), 0);
  sim->Step(1);

  Cmd({{"cmd", "relaunch"}});
  s = State();
  EXPECT_EQ(s["settings"]["sound"], 0.0);
  EXPECT_FALSE(s["settings"]["soundSwitch"]) << "the switch shows its off picture";
  EXPECT_EQ(s["prefs"]["string"]["settings_sound"], "0");
  Wait(2.2f);
  Cmd({{"cmd", "tap"}, {"x", 540}, {"y", 300}});
  EXPECT_EQ(MostAudible(2.0f), 0) << "silent from the start";

  Press("HudCanvas/Panel/SafeArea/Settings");
  Wait(1.0f);
  Press("HudCanvas/Panel/SafeArea/SettingsColumn/Sound");
  s = State();
  EXPECT_EQ(s["settings"]["sound"], 1.0);
  EXPECT_GT(s["audio"]["audible"].get<int>(), 0) << "switched on again: music and the button sound";
}

TEST_F(ScreensScenario, TheDailyRewardAcrossClockChangesIsDueOncePerCooldownAndNeverTwice) {
  constexpr double kDay = 86400.0;
  Launch();
  EXPECT_TRUE(Logged("[Daily Reward]: Has reward - True")) << "a first launch";
  json reward = State()["dailyReward"];
  EXPECT_EQ(reward["state"], -1);
  EXPECT_EQ(reward["lastDate"], 0.0);
  ASSERT_TRUE(Korvane::DailyReward::GetReward());
  EXPECT_FALSE(Korvane::DailyReward::GetReward()) << "a second take at once";
  sim->Step(1);
  double last = Korvane::DailyReward::LastRewardDate();

  // Each row: the clock set relative to the last reward, then a relaunch.
  const struct {
    const char* what;
    double offset;
    bool due;
    int stateAtStart;  // after the start's reset rule
    int stateAfterTake;
  } rows[] = {
      {"set back three days", -3 * kDay, false, 0, 0},
      {"a day and a minute on", kDay + 60, true, 0, 1},
      {"set back a day", -kDay, false, 1, 1},
      {"just under the cooldown", kDay - 5, false, 1, 1},
      {"two days and the grace on: kept", 2 * kDay + 600, true, 1, 2},
      {"three days on: starts again", 3 * kDay, true, -1, 0},
      {"back before 1970", -last - 1000, false, 0, 0},
      {"a hundred years on", 100 * 365 * kDay, true, -1, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Cmd({{"cmd", "clock"}, {"set", last + row.offset}});
    Cmd({{"cmd", "relaunch"}});
    EXPECT_TRUE(Logged(std::string("[Daily Reward]: Has reward - ") + (row.due ? "True" : "False")));
    reward = State()["dailyReward"];
    EXPECT_EQ(reward["state"], row.stateAtStart);
    EXPECT_EQ(reward["claimable"], row.due);
    EXPECT_EQ(Korvane::DailyReward::GetReward(), row.due);
    EXPECT_FALSE(Korvane::DailyReward::GetReward()) << "never twice";
    EXPECT_EQ(Korvane::DailyReward::LastRewardState(), row.stateAfterTake);
    if (row.due) last = Korvane::DailyReward::LastRewardDate();
    sim->Step(1);  // onto the disk before the next relaunch
  }
  // A change of time zone moves the local clock by the change of offset.
  Cmd({{"cmd", "clock"}, {"set", last + kDay - 3600}});
  EXPECT_FALSE(Korvane::DailyReward::HasReward());
  Cmd({{"cmd", "clock"}, {"utcOffset", 7200}});
  EXPECT_TRUE(Korvane::DailyReward::HasReward());
}

}  // namespace
