// DailyRewardSettings: the daily reward's cooldown, its grace period and the sequence of
// reward steps, read from a JSON data asset (assets/daily_reward_settings.json; format in
// docs/props-colours-rewards.md).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/data_issue.h"
#include "meta/daily_reward_case.h"

namespace Korvane {

class DailyRewardSettings final : public DataAsset {
 public:
  static constexpr int kDefaultRewardCooldown = 86400;  // seconds
  static constexpr int kDefaultRewardOffset = 600;      // seconds

  int rewardCooldown = kDefaultRewardCooldown;  // time between two rewards
  int rewardOffset = kDefaultRewardOffset;      // grace added to two cooldowns before a reset
  std::vector<std::unique_ptr<DailyRewardCase>> rewardCases;

  int RewardCooldown() const { return rewardCooldown; }
  int RewardOffset() const { return rewardOffset; }
  const std::vector<std::unique_ptr<DailyRewardCase>>& RewardCases() const { return rewardCases; }

  static constexpr const char* kFileName = "daily_reward_settings.json";

  DailyRewardSettings() { name = "DailyRewardSettings"; }

  using LoadResult = Korvane::AssetLoad<DailyRewardSettings>;

  // Parses the asset text: a bad value keeps its default (and is an issue), a step of an
  // unknown type is left out.
  static LoadResult Parse(std::string_view text, const std::string& fileName);
  // Reads the file and logs each issue as "[Daily Reward]: FILE:LINE: field: what"; a
  // missing file or one that is not JSON gives the defaults (no steps); the file stays
  // as it is.
  static std::unique_ptr<DailyRewardSettings> ReadFile(const std::string& path);
  // The App's copy, read from kFileName in the data assets folder on first use; the
  // bootstrap names it "DailyRewardSettings".
  static DailyRewardSettings& Loaded();
};

}  // namespace Korvane
