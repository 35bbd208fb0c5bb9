// The bootstrap modules of the daily reward ("Daily Reward": creates the DailyReward
// service) and of the lucky wheel ("Lucky Wheel": creates nothing), and their
// registration under the type names the bootstrap asset uses.
#pragma once

#include "framework/bootstrap/init_module.h"
#include "meta/daily_reward_settings.h"

namespace Korvane {

class DailyRewardInitModule final : public InitModule {
 public:
  DailyRewardSettings* settings = nullptr;

  DailyRewardInitModule() { moduleName = "Daily Reward"; }
  // Adds a DailyReward to the bootstrap object and initialises it with the settings.
  void CreateComponent(Initialiser* initialiser) override;
};

class LuckyWheelInitModule final : public InitModule {
 public:
  // Typed as the data model has it; nothing reads it.
  DailyRewardSettings* settings = nullptr;

  LuckyWheelInitModule() { moduleName = "Lucky Wheel"; }
  // The lucky wheel has no service: nothing is created.
  void CreateComponent(Initialiser* initialiser) override;
};

// Registers "DailyRewardInitModule" and "LuckyWheelInitModule" with InitModuleRegistry,
// and the data assets "DailyRewardSettings" and "LuckyWheelSettings" their entries name
// ("settings"). Call once per App before the bootstrap, in the program's start-up.
void RegisterRewardInitModules();

}  // namespace Korvane
