// DailyReward: the bootstrap service behind a once-per-cooldown reward sequence. It keeps
// in the preferences store when the last reward was taken ("dailyRewardDate", seconds on
// the device's local clock, TimeUtils) and the index of the last step taken
// ("dailyRewardState", -1 before the first), and starts the sequence again when the
// player stayed away longer than two cooldowns and the grace period. At start it only
// logs whether a reward is due and applies that reset; no screen grants rewards yet.
//
// The clock may be set back or forward by the player: a reward is due only once T
// reaches the last reward's time plus the cooldown (so a clock set back waits until it
// passes that time again), and GetReward records a step only while one is due, so no
// change of the clock grants a step twice.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "meta/daily_reward_settings.h"
#include "platform/game_object.h"

namespace Korvane {

class DailyReward final : public engine::Behaviour {
 public:
  static constexpr const char* PREFS_LAST_DATE = "dailyRewardDate";
  static constexpr const char* PREFS_LAST_STATE = "dailyRewardState";

  // The live service; null before the bootstrap made it and once it is gone.
  static DailyReward* instance;

  // A data asset: it outlives the service (the App's copy, or the caller's).
  const DailyRewardSettings* dailyRewardSettings = nullptr;
  // The settings' property (DailyRewardSettings in the data model; renamed here because
  // the type has that name).
  const DailyRewardSettings* GetDailyRewardSettings() const { return dailyRewardSettings; }

  // Publishes this component as the instance, stores the settings, logs
  // "[Daily Reward]: Has reward - True|False" and resets the progression when the last
  // reward is more than two cooldowns and the grace period ago (always on a first launch).
  // Null settings are logged and the defaults (no steps) used.
  void Init(const DailyRewardSettings* settings);

  // T >= L + cooldown (T: TimeUtils now; L: the stored date). The forms without a
  // cooldown or a step count take them from the instance's settings; without an
  // instance HasReward() and GetReward() log and say no, the others count no steps.
  static bool HasReward();
  static bool HasReward(int rewardCooldown);

  // Records the next step taken now: the state becomes GetNextState and the date T.
  // Only while a reward is due (HasReward); otherwise logged and nothing changes.
  // Returns whether the step was recorded.
  static bool GetReward();
  static bool GetReward(int rewardAmount);

  // The step the next reward will be, for a sequence of rewardAmount steps: S + 1 when
  // there are 0 steps, 0 for -1, else (S + 1) modulo rewardAmount.
  static int GetNextState();
  static int GetNextState(int rewardAmount);
  // The last step taken: S for 0 steps, 0 for -1, else S modulo rewardAmount (the sign
  // of S kept, so -1 before the first reward).
  static int GetCurrentState();
  static int GetCurrentState(int rewardAmount);

  // Date "0", state -1: the sequence starts from its first step.
  static void ResetProgression();
  // Sets the state and dates the last reward one cooldown ago, so a reward is due now.
  static void SetDebugState(int state, int rewardCooldown);
  // Whole seconds until the next reward is due (rounded up); 0 once it is due.
  static int GetTimeToReward(int rewardCooldown);

  // The stored values: L ("0" when missing; text that is not a finite number reads as 0,
  // logged) and S (-1 when missing).
  static double LastRewardDate();
  static int LastRewardState();

  // The driver's state.dailyReward: {"running", "state" (S), "currentState", "nextState",
  // "lastDate" (L), "now" (T), "claimable" (HasReward), "secondsToReward", "cooldown",
  // "offset", "rewardCases", "nextReward" ({"type": "Coin", "coins": N} or null)}.
  static nlohmann::json DriverState();

  void OnDestroy() override;

 private:
  static const DailyRewardSettings& Settings();
};

}  // namespace Korvane
