// The daily reward on the local-clock time base: the start-up log and reset rule, the
// cooldown, the sequence of steps, clocks set back and forward by days, midnight and a
// change of time zone, the stored date's text, and the bootstrap module.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "framework/bootstrap/bootstrap_fixture.h"
#include "framework/widgets/time_utils.h"
#include "meta/daily_reward.h"
#include "meta/reward_init_modules.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/prefs.h"

namespace Korvane {
namespace {

// One day in seconds. It equals the default rewardCooldown, which Launch leaves in place, so
// offsets in kDay below also count cooldowns.
constexpr double kDay = 86400.0;
// 2024-03-10 12:00:00 UTC.
const double kT0 = DateTime::FromCivil(2024, 3, 10, 12, 0).SecondsSince1970();

// Puts the test in control of the clock and drives the static DailyReward calls. The last date and
// step live in the prefs, so a test can call Launch again on the same stored state, as a restart
// of the game would.
class DailyRewardTest : public testing::BootstrapTest {
 protected:
  void SetUp() override {
    BootstrapTest::SetUp();
    // The offset is set before the time because SetLocalTime subtracts the current offset.
    engine::Clock::SetUtcOffset(0.0);
    SetLocalTime(kT0);
  }
  void TearDown() override {
    // The clock is shared by the whole process, so a set time or offset left here would carry over
    // into later tests.
    engine::Clock::UseSystemUtcOffset();
    engine::Clock::UseSystemClock();
    BootstrapTest::TearDown();
  }

  // Sets the device clock so that its local time reads `local` (seconds since 1970).
  static void SetLocalTime(double local) { engine::Clock::Set(local - engine::Clock::UtcOffset()); }
  // The value is local time, whatever the name of the call suggests: the time-zone test reads day
  // 11 from it while UTC is still on day 10.
  static double Now() { return TimeUtils::GetCurrentUnixTimestamp(); }

  // A start of the game: a new service, as the bootstrap makes it, with `cases` coin steps.
  DailyReward* Launch(int cases = 7) {
    // The cooldown and the offset are not set here, so the defaults of 86400 s and 600 s apply.
    auto settings = std::make_unique<DailyRewardSettings>();
    for (int i = 0; i < cases; ++i) {
      auto step = std::make_unique<CoinsDailyRewardCase>();
      // Step i pays 10, 20, 30 and so on, so the coin amount alone tells which step is meant.
      step->coinsAmount = 10 * (i + 1);
      settings->rewardCases.push_back(std::move(step));
    }
    // Several tests launch more than once. The old service has to be gone at once, so that the new
    // one has only the prefs to start from.
    if (DailyReward::instance != nullptr) engine::Object::DestroyImmediate(DailyReward::instance->gameObject());
    auto* service = engine::GameObject::Create("Bootstrap")->AddComponent<DailyReward>();
    // Init gets the raw pointer before the unique_ptr moves into assets. The move hands over
    // ownership but leaves the object where it is, so the pointer stays good.
    service->Init(settings.get());
    assets.push_back(std::move(settings));
    return service;
  }
  std::vector<std::unique_ptr<DailyRewardSettings>> assets;  // outlive the services
  // Writes the prefs directly, to stage an earlier reward before the service starts.
  static void Store(const std::string& date, int state) {
    engine::Prefs::SetString(DailyReward::PREFS_LAST_DATE, date);
    engine::Prefs::SetInt(DailyReward::PREFS_LAST_STATE, state);
  }
  // The fallback text tells an absent key from a stored "0".
  static std::string StoredDate() { return engine::Prefs::GetString(DailyReward::PREFS_LAST_DATE, "missing"); }
};

TEST_F(DailyRewardTest, AFirstLaunchLogsThatARewardIsDueAndWritesTheDefaults) {
  EXPECT_FALSE(engine::Prefs::HasKey(DailyReward::PREFS_LAST_DATE));
  Launch();
  EXPECT_TRUE(engine::Log::Contains("[Daily Reward]: Has reward - True"));
  EXPECT_EQ(StoredDate(), "0");
  // The fallback 99 differs from the expected -1, so this passes only when the key was really
  // written. The value -1 stands for no step taken, which makes step 0 the next one.
  EXPECT_EQ(engine::Prefs::GetInt(DailyReward::PREFS_LAST_STATE, 99), -1);
  EXPECT_EQ(DailyReward::GetCurrentState(), -1);
  EXPECT_EQ(DailyReward::GetNextState(), 0);
}

TEST_F(DailyRewardTest, ARewardIsDueAfterOneCooldownAndTheSequenceResetsAfterTwoAndTheGrace) {
  struct Start {
    double after;  // seconds since the last reward
    bool due;
    bool reset;
  };
  // Both limits are tested on the edge. A reward is due at exactly 86400 s, while the reset needs
  // more than 2 * 86400 + 600 = 173400 s: at 173400 the stored step 3 stays, at 173400.5 it falls
  // back to -1.
  const Start starts[] = {
      {0.0, false, false},
      {kDay - 0.5, false, false},
      {kDay, true, false},
      {2 * kDay + 600.0, true, false},
      {2 * kDay + 600.5, true, true},
      {30 * kDay, true, true},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.after);
    // Empties the log, so that the check below sees the line of this launch and not one from an
    // earlier row.
    engine::Log::Take();
    Store(std::to_string(static_cast<long long>(kT0)), 3);
    SetLocalTime(kT0 + start.after);
    Launch();
    EXPECT_TRUE(engine::Log::Contains(std::string("[Daily Reward]: Has reward - ") + (start.due ? "True" : "False")));
    EXPECT_EQ(DailyReward::HasReward(), start.due);
    EXPECT_EQ(DailyReward::LastRewardState(), start.reset ? -1 : 3);
    EXPECT_EQ(StoredDate(), start.reset ? "0" : std::to_string(static_cast<long long>(kT0)));
  }
}

TEST_F(DailyRewardTest, SevenStepsGiveStatesZeroToSixAndTheEighthStartsAgain) {
  Launch();
  for (int day = 0; day < 8; ++day) {
    SCOPED_TRACE(day);
    // Each pass is exactly one cooldown after the last, the earliest moment a claim succeeds. On
    // day 7 the step is 7 % 7 = 0, so the sequence wraps.
    SetLocalTime(kT0 + day * kDay);
    ASSERT_TRUE(DailyReward::HasReward());
    ASSERT_TRUE(DailyReward::GetReward());
    EXPECT_EQ(DailyReward::LastRewardState(), day % 7);
    EXPECT_EQ(DailyReward::GetCurrentState(), day % 7);
    EXPECT_FALSE(DailyReward::HasReward()) << "taken: the next one is a cooldown away";
    EXPECT_FALSE(DailyReward::GetReward()) << "and cannot be taken again now";
  }
}

TEST_F(DailyRewardTest, AClockSetBackOrForwardByDaysNeverGivesAStepTwice) {
  Launch();
  ASSERT_TRUE(DailyReward::GetReward());  // step 0 at T0
  const std::string taken = StoredDate();

  // Set back three days: nothing is due until the clock passes T0 + cooldown again.
  SetLocalTime(kT0 - 3 * kDay);
  Launch();
  EXPECT_TRUE(engine::Log::Contains("[Daily Reward]: Has reward - False"));
  EXPECT_FALSE(DailyReward::GetReward());
  // The next step is due at T0 + 1 day and the clock reads T0 - 3 days, so 4 days or 345600 s are
  // left. The wait is not capped at one cooldown.
  EXPECT_EQ(DailyReward::GetTimeToReward(86400), static_cast<int>(4 * kDay));
  EXPECT_EQ(DailyReward::LastRewardState(), 0);
  EXPECT_EQ(StoredDate(), taken) << "nothing written, no reset";
  SetLocalTime(kT0 + kDay - 1.0);
  EXPECT_FALSE(DailyReward::HasReward());

  // Forward ten days: the sequence starts again, one step is due, and only one.
  SetLocalTime(kT0 + 10 * kDay);
  // The reset rule runs at start-up, hence the new launch: 10 days are well past the 173400 s
  // limit.
  Launch();
  EXPECT_EQ(DailyReward::LastRewardState(), -1);
  EXPECT_TRUE(DailyReward::GetReward());
  EXPECT_FALSE(DailyReward::GetReward());
  EXPECT_EQ(DailyReward::LastRewardState(), 0);

  // Back to the true date: the step taken "in the future" holds the next one back.
  SetLocalTime(kT0 + kDay);
  Launch();
  EXPECT_FALSE(DailyReward::HasReward());
  EXPECT_FALSE(DailyReward::GetReward());
  EXPECT_EQ(DailyReward::LastRewardState(), 0);
  // The last step was taken at T0 + 10 days, so this is the first moment the next one is due. The
  // sequence goes on to step 1 without a reset.
  SetLocalTime(kT0 + 11 * kDay);
  EXPECT_TRUE(DailyReward::GetReward());
  EXPECT_EQ(DailyReward::LastRewardState(), 1);
}

TEST_F(DailyRewardTest, MidnightInALocalTimeZoneIsNotANewDayAndAZoneChangeMovesTheClock) {
  engine::Clock::SetUtcOffset(5.5 * 3600.0);  // UTC+5:30
  const double beforeMidnight = DateTime::FromCivil(2024, 3, 10, 23, 59, 30.0).SecondsSince1970();
  SetLocalTime(beforeMidnight);
  Launch();
  ASSERT_TRUE(DailyReward::GetReward());
  EXPECT_EQ(std::strtod(StoredDate().c_str(), nullptr), beforeMidnight) << "stored on the local clock";
  // UTC is 19800 s behind the stored value, which shows that the date holds local and not UTC
  // seconds.
  EXPECT_EQ(engine::Clock::UnixTime() + 5.5 * 3600.0, beforeMidnight);

  SetLocalTime(beforeMidnight + 60.0);  // 00:00:30 of the next local day
  EXPECT_EQ(TimeUtils::GetDateTimeFromUnixTime(Now()).Day(), 11);
  EXPECT_FALSE(DailyReward::HasReward()) << "a cooldown, not a calendar day";

  // The device moves to UTC-8: the same instant a day later reads 13.5 h earlier locally.
  const double unixTaken = beforeMidnight - 5.5 * 3600.0;
  engine::Clock::SetUtcOffset(-8.0 * 3600.0);
  // Clock::Set takes UTC. The claim was at 18:29:30 UTC, so a day later the UTC-8 clock reads
  // 10:29:30 on the 11th. The cooldown ends at 23:59:30 on that clock, 13.5 h or 48600 s later.
  engine::Clock::Set(unixTaken + kDay);
  EXPECT_FALSE(DailyReward::HasReward());
  EXPECT_EQ(DailyReward::GetTimeToReward(86400), static_cast<int>(13.5 * 3600.0));
  engine::Clock::Set(unixTaken + kDay + 13.5 * 3600.0);
  EXPECT_TRUE(DailyReward::HasReward());
}

// No launch is needed, as both calls work from the stored step and the amount passed in.
TEST_F(DailyRewardTest, NextAndCurrentStatesFollowTheStoredStepWithoutOverflow) {
  struct Case {
    int stored;
    int amount;
    int next;
    int current;
  };
  // Next is stored + 1 and current is stored, each taken modulo the amount unless that is 0. The
  // remainder keeps the sign of the stored side: for -8 of 3, next is -7 % 3 = -1 and current is
  // -8 % 3 = -2. Adding 1 to INT_MAX has to wrap to INT_MIN, since plain signed overflow would be
  // undefined.
  const Case cases[] = {
      {-1, 7, 0, -1},  {0, 7, 1, 0},   {6, 7, 0, 6},          {10, 7, 4, 3},         {-1, 0, 0, -1},
      {41, 0, 42, 41}, {5, -1, 0, 0},  {-8, 3, -1, -2},       {INT_MAX, 0, INT_MIN, INT_MAX},
      {INT_MAX, 7, INT_MIN % 7, INT_MAX % 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " of " + std::to_string(c.amount));
    engine::Prefs::SetInt(DailyReward::PREFS_LAST_STATE, c.stored);
    EXPECT_EQ(DailyReward::GetNextState(c.amount), c.next);
    EXPECT_EQ(DailyReward::GetCurrentState(c.amount), c.current);
  }
}

TEST_F(DailyRewardTest, TheDateIsStoredAsTextThatReadsBackExactlyAndBadTextReadsAsZero) {
  Launch();
  // The fraction makes the text carry the full precision of a double; a shortened number would
  // read back different from Now().
  SetLocalTime(kT0 + 0.123456789);
  ASSERT_TRUE(DailyReward::GetReward());
  EXPECT_EQ(DailyReward::LastRewardDate(), Now());
  // A locale with a decimal comma must not leak into the stored text.
  EXPECT_EQ(StoredDate().find(','), std::string::npos);

  // A plain strtod would accept several of these: it reads nan as a number, 1e999 as infinity and
  // 12abc as 12. The whole text has to be one finite number.
  for (const char* bad : {"yesterday", "nan", "1e999", "12abc", ""}) {
    SCOPED_TRACE(bad);
    engine::Log::Take();
    engine::Prefs::SetString(DailyReward::PREFS_LAST_DATE, bad);
    EXPECT_EQ(DailyReward::LastRewardDate(), 0.0);
    // The second read is there for the count below: the same bad text must not be logged again.
    EXPECT_EQ(DailyReward::LastRewardDate(), 0.0);
    EXPECT_EQ(engine::Log::CountOf(std::string("[Daily Reward]: dailyRewardDate holds \"") + bad +
                                   "\", not a time; read as 0"),
              1u)
        << "reported once";
    // A date read as 0 lies decades before the clock, so the start-up takes the reset branch and
    // replaces the bad text.
    Launch();
    EXPECT_EQ(StoredDate(), "0") << "the start-up reset writes a good value back";
  }
  engine::Prefs::SetInt(DailyReward::PREFS_LAST_DATE, 5);  // another type: its default
  EXPECT_EQ(DailyReward::LastRewardDate(), 0.0);
}

TEST_F(DailyRewardTest, TheTimeToTheRewardCountsDownTheWholeSecondsLeft) {
  Launch();
  // Leaves step 4 as the last one taken, with its cooldown already over, so the next claim gives
  // step 5.
  DailyReward::SetDebugState(4, 86400);
  EXPECT_TRUE(DailyReward::HasReward());
  EXPECT_EQ(DailyReward::GetTimeToReward(86400), 0);
  ASSERT_TRUE(DailyReward::GetReward());
  EXPECT_EQ(DailyReward::LastRewardState(), 5);
  EXPECT_EQ(DailyReward::GetTimeToReward(86400), 86400);
  SetLocalTime(kT0 + 0.5);
  EXPECT_EQ(DailyReward::GetTimeToReward(86400), 86400) << "rounded up: 0 only once it is due";
  // A quarter of a second is left and still counts as 1.
  SetLocalTime(kT0 + kDay - 0.25);
  EXPECT_EQ(DailyReward::GetTimeToReward(86400), 1);
  // Long after the due time the result stays at 0 and does not turn negative.
  SetLocalTime(kT0 + 3 * kDay);
  EXPECT_EQ(DailyReward::GetTimeToReward(86400), 0);
}

TEST_F(DailyRewardTest, WithoutTheServiceNothingIsDueAndNothingIsRecorded) {
  EXPECT_FALSE(DailyReward::HasReward());
  EXPECT_FALSE(DailyReward::GetReward());
  EXPECT_FALSE(engine::Prefs::HasKey(DailyReward::PREFS_LAST_STATE));
  EXPECT_TRUE(engine::Log::Contains("[Daily Reward]: the service is not running; no reward recorded"));
  EXPECT_FALSE(DailyReward::DriverState()["running"].get<bool>());
}

TEST_F(DailyRewardTest, TheDriverStateSaysTheStepTheDateAndWhetherARewardIsDue) {
  Launch(3);
  nlohmann::json state = DailyReward::DriverState();
  EXPECT_TRUE(state["running"].get<bool>());
  EXPECT_TRUE(state["claimable"].get<bool>());
  EXPECT_EQ(state["state"], -1);
  EXPECT_EQ(state["lastDate"], 0.0);
  // The entry describes the step to come, not the last one taken: step 0 with 10 coins here, and
  // step 1 with 20 after the claim.
  EXPECT_EQ(state["nextReward"], (nlohmann::json{{"type", "Coin"}, {"coins", 10}}));
  ASSERT_TRUE(DailyReward::GetReward());
  state = DailyReward::DriverState();
  EXPECT_FALSE(state["claimable"].get<bool>());
  EXPECT_EQ(state["state"], 0);
  EXPECT_EQ(state["lastDate"], kT0);
  EXPECT_EQ(state["now"], kT0);
  EXPECT_EQ(state["secondsToReward"], 86400);
  EXPECT_EQ(state["rewardCases"], 3);
  EXPECT_EQ(state["nextReward"]["coins"], 20);
}

TEST_F(DailyRewardTest, TheBootstrapModuleMakesTheServiceWithTheShippedSettingsAndItsStateSurvivesARelaunch) {
  const std::string assets =
      (std::filesystem::path(__FILE__).parent_path() / "../../assets").lexically_normal().string();
  engine::Application::SetDataAssetsPath(assets);
  RegisterRewardInitModules();
  auto boot = [this, &assets] {
    auto settings = ProjectInitSettings::ReadFile(assets + "/project_init_settings.json");
    RegisterGameScene(settings.get());
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Game"));
    // A single frame of zero length must be enough for the bootstrap to make the service.
    Frames(1, 0.0f);
    ASSERT_NE(DailyReward::instance, nullptr);
    EXPECT_EQ(DailyReward::instance->gameObject(), Initialiser::InitialiserGameObject());
    EXPECT_EQ(DailyReward::instance->GetDailyRewardSettings()->RewardCases().size(), 7u);
    settings->Destroy();
  };
  boot();
  EXPECT_TRUE(engine::Log::Contains("[Daily Reward]: Has reward - True"));
  EXPECT_TRUE(DailyReward::GetReward());
  // The claim has to outlive the app object, so the prefs are saved before the reset, and the
  // second App gets the same dataDir.
  engine::Prefs::Save();

  app.reset();  // the app is killed and started again the next morning
  // 0.75 of a day is 64800 s, short of the cooldown, so the relaunch must find step 0 kept and
  // nothing due.
  SetLocalTime(kT0 + 0.75 * kDay);
  engine::Log::Take();
  app = std::make_unique<engine::App>(engine::AppConfig{.dataPath = dataDir});
  boot();
  EXPECT_TRUE(engine::Log::Contains("[Daily Reward]: Has reward - False"));
  EXPECT_EQ(DailyReward::LastRewardState(), 0);
}

}  // namespace
}  // namespace Korvane
