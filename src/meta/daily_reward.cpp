// The daily reward's stored progression and its rules.
#include "meta/daily_reward.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "framework/widgets/time_utils.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace Korvane {

// Runs a reward sequence from two stored preferences, the time of the last reward and the index of
// its step, which are read again on each query instead of being cached. Init publishes the
// instance, then restarts the sequence after too long an absence. GetReward first asks HasReward,
// then stores the next step and the current time, from which the next cooldown counts. Overloads
// without a cooldown or step count take it from Settings(), which falls back to built-in defaults
// when there is no instance.
DailyReward* DailyReward::instance = nullptr;

namespace {

// The last unreadable date text reported in the running App.
struct ReportedDate final : engine::AppModule {
  // Kept in an App module rather than a static, so what was reported belongs to one App.
  std::string text;
};

// The shortest decimal text that reads back as the same double, as a double's default
// formatting writes it ("1703289600.25"); never locale-dependent.
std::string FormatDouble(double value) {
  char buffer[40];
  // Seventeen significant digits bring back any finite double, and fewer often do, so the shortest
  // that reads back equal wins. 1703289600.25 already matches at 15, and %g drops the trailing
  // zeros.
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

void SetLastDate(double seconds) { engine::Prefs::SetString(DailyReward::PREFS_LAST_DATE, FormatDouble(seconds)); }

// S + 1 as the stored counter would wrap, without signed overflow.
int Increment(int state) { return static_cast<int>(static_cast<std::uint32_t>(state) + 1u); }

// True tells the caller to stop; what ends the log line with the consequence.
bool NoService(const char* what) {
  if (DailyReward::instance != nullptr) return false;
  engine::Log::Warning(std::string("[Daily Reward]: the service is not running; ") + what);
  return true;
}

}  // namespace

// The instance's pointer can still be null while Init runs, so both pointers are checked. The
// static defaults live until the program ends, which lets Init keep their address.
const DailyRewardSettings& DailyReward::Settings() {
  static const DailyRewardSettings defaults;
  return instance != nullptr && instance->dailyRewardSettings != nullptr ? *instance->dailyRewardSettings : defaults;
}

double DailyReward::LastRewardDate() {
  const std::string text = engine::Prefs::GetString(PREFS_LAST_DATE, "0");
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  // Three kinds of text are refused: no number at all, a number with characters after it such as
  // "12abc", and "inf" or "nan", which strtod accepts. A NaN date would make the comparison in
  // HasReward false for good.
  if (end == begin || *end != '\0' || !std::isfinite(value)) {
    // Read on every query: the same bad text is reported once in a run.
    std::string& reported = engine::App::current()->GetOrAddModule<ReportedDate>()->text;
    if (text != reported) {
      reported = text;
      engine::Log::Error("[Daily Reward]: dailyRewardDate holds \"" + text + "\", not a time; read as 0");
    }
    return 0.0;
  }
  return value;
}

int DailyReward::LastRewardState() { return engine::Prefs::GetInt(PREFS_LAST_STATE, -1); }

void DailyReward::Init(const DailyRewardSettings* settings) {
  // Must come before the HasReward() call below, which answers false while no instance is
  // published.
  instance = this;
  if (settings == nullptr) engine::Log::Error("[Daily Reward]: no settings given; using the defaults");
  dailyRewardSettings = &(settings != nullptr ? *settings : Settings());
  const double last = LastRewardDate();
  const double now = TimeUtils::GetCurrentUnixTimestamp();
  engine::Log::Info(std::string("[Daily Reward]: Has reward - ") + (HasReward() ? "True" : "False"));
  // Held as a double, so doubling it or adding it to a date cannot overflow an int.
  const double cooldown = dailyRewardSettings->rewardCooldown;
  // With the defaults, cooldown 86400 and offset 600, the sequence restarts once more than 600 +
  // 172800 = 173400 seconds have passed since the last reward.
  if (now >= last + cooldown && now > last + dailyRewardSettings->rewardOffset + 2.0 * cooldown) ResetProgression();
}

void DailyReward::OnDestroy() {
  // A service that another one has since replaced as the instance must not unpublish its
  // successor.
  if (instance == this) instance = nullptr;
}

bool DailyReward::HasReward() {
  if (NoService("no reward is due")) return false;
  return HasReward(Settings().rewardCooldown);
}

bool DailyReward::HasReward(int rewardCooldown) {
  // The boundary counts as due: with a last date of 1000 and a cooldown of 60, the answer turns
  // true at 1060.
  return TimeUtils::GetCurrentUnixTimestamp() >= LastRewardDate() + rewardCooldown;
}

bool DailyReward::GetReward() {
  if (NoService("no reward recorded")) return false;
  return GetReward(static_cast<int>(Settings().rewardCases.size()));
}

bool DailyReward::GetReward(int rewardAmount) {
  if (NoService("no reward recorded")) return false;
  // Uses the cooldown from the settings; rewardAmount only decides where the sequence wraps.
  if (!HasReward()) {
    engine::Log::Warning("[Daily Reward]: no reward is due yet; nothing recorded");
    return false;
  }
  engine::Prefs::SetInt(PREFS_LAST_STATE, GetNextState(rewardAmount));
  SetLastDate(TimeUtils::GetCurrentUnixTimestamp());
  return true;
}

int DailyReward::GetNextState() { return GetNextState(static_cast<int>(Settings().rewardCases.size())); }

int DailyReward::GetNextState(int rewardAmount) {
  const int state = LastRewardState();
  // Handled apart because a remainder by zero is undefined. The count then grows without wrapping
  // to the first step.
  if (rewardAmount == 0) return Increment(state);
  // A remainder by -1 is 0 in any case, but computing it for the lowest int would overflow.
  if (rewardAmount == -1) return 0;
  // With 7 steps, state -1 gives 0 % 7 = 0, the first step, and state 6 gives 7 % 7 = 0, back to
  // the start.
  return Increment(state) % rewardAmount;
}

int DailyReward::GetCurrentState() { return GetCurrentState(static_cast<int>(Settings().rewardCases.size())); }

int DailyReward::GetCurrentState(int rewardAmount) {
  const int state = LastRewardState();
  if (rewardAmount == 0) return state;
  if (rewardAmount == -1) return 0;
  return state % rewardAmount;
}

void DailyReward::ResetProgression() {
  // These are the same values the getters assume when the keys are missing, so a reset store reads
  // like a fresh one.
  engine::Prefs::SetString(PREFS_LAST_DATE, "0");
  engine::Prefs::SetInt(PREFS_LAST_STATE, -1);
}

void DailyReward::SetDebugState(int state, int rewardCooldown) {
  engine::Prefs::SetInt(PREFS_LAST_STATE, state);
  // HasReward() measures against the settings' cooldown, so a smaller value passed here leaves the
  // reward short of due by the difference.
  SetLastDate(TimeUtils::GetCurrentUnixTimestamp() - rewardCooldown);
}

int DailyReward::GetTimeToReward(int rewardCooldown) {
  const double left = LastRewardDate() + rewardCooldown - TimeUtils::GetCurrentUnixTimestamp();
  if (left <= 0.0) return 0;
  // Rounding up keeps 0 for a reward that is due: 0.2 seconds left reads as 1.
  const double seconds = std::ceil(left);
  // A stored date far in the future can exceed the int range, and converting such a double is
  // undefined, so it is capped first.
  return seconds >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                         : static_cast<int>(seconds);
}

nlohmann::json DailyReward::DriverState() {
  const DailyRewardSettings& settings = Settings();
  const int cases = static_cast<int>(settings.rewardCases.size());
  nlohmann::json nextReward = nullptr;
  const int next = GetNextState(cases);
  // The index can miss the list: with no steps it is just state + 1, and a stored state of -5 with
  // 7 steps gives -4. nextReward then stays null.
  if (next >= 0 && next < cases) {
    if (const auto* coins = dynamic_cast<const CoinsDailyRewardCase*>(settings.rewardCases[static_cast<std::size_t>(next)].get()))
      nextReward = {{"type", "Coin"}, {"coins", coins->CoinsAmount()}};
  }
  // HasReward(int) does not check for a service, so claimable is combined with this flag.
  const bool running = instance != nullptr;
  return {{"running", running},
          {"state", LastRewardState()},
          {"currentState", GetCurrentState(cases)},
          {"nextState", next},
          {"lastDate", LastRewardDate()},
          {"now", TimeUtils::GetCurrentUnixTimestamp()},
          {"claimable", running && HasReward(settings.rewardCooldown)},
          {"secondsToReward", GetTimeToReward(settings.rewardCooldown)},
          {"cooldown", settings.rewardCooldown},
          {"offset", settings.rewardOffset},
          {"rewardCases", cases},
          {"nextReward", nextReward}};
}

}  // namespace Korvane
