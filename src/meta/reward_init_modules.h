// The bootstrap modules of the daily reward ("Daily Reward": creates the DailyReward
// service) and of the lucky wheel ("Lucky Wheel": creates nothing), and their
// registration under the type names the bootstrap asset uses.
#pragma once

#include <memory>
#include <string>

#include "framework/bootstrap/init_module.h"
#include "meta/daily_reward_settings.h"

namespace Korvane {

class DailyRewardInitModule final : public InitModule {
 public:
  static constexpr const char* kDefaultSettingsFile = "daily_reward_settings.json";

  std::shared_ptr<DailyRewardSettings> settings;

  DailyRewardInitModule() { moduleName = "Daily Reward"; }
  // Adds a DailyReward to the bootstrap object and initialises it with the settings.
  void CreateComponent(Initialiser* initialiser) override;
};

class LuckyWheelInitModule final : public InitModule {
 public:
  // Typed as the data model has it; nothing reads it.
  std::shared_ptr<DailyRewardSettings> settings;

  LuckyWheelInitModule() { moduleName = "Lucky Wheel"; }
  // The lucky wheel has no service: nothing is created.
  void CreateComponent(Initialiser* initialiser) override;
};

// Registers "DailyRewardInitModule" and "LuckyWheelInitModule" with InitModuleRegistry.
// Their entries may name a settings file in the data assets folder ("settings"; the
// daily reward reads daily_reward_settings.json when none is named). Call once before
// the bootstrap, in the program's start-up.
void RegisterRewardInitModules();

}  // namespace Korvane
