// The steps of the daily reward's sequence: data assets whose GetReward() a reward screen
// would call to grant them. No screen exists yet, so granting does nothing.
#pragma once

#include "framework/bootstrap/init_module.h"

namespace Korvane {

enum class Reward { Coin = 0 };

class DailyRewardCase : public DataAsset {
 public:
  Reward RewardType() const { return rewardType; }
  virtual void GetReward() = 0;

 protected:
  explicit DailyRewardCase(Reward type) : rewardType(type) {}
  Reward rewardType;
};

class CoinsDailyRewardCase final : public DailyRewardCase {
 public:
  CoinsDailyRewardCase() : DailyRewardCase(Reward::Coin) {}
  int coinsAmount = 0;
  int CoinsAmount() const { return coinsAmount; }
  void GetReward() override {}
};

}  // namespace Korvane
