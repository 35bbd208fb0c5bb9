// The daily reward's and the lucky wheel's bootstrap modules.
#include "meta/reward_init_modules.h"

#include "framework/bootstrap/init_module_registry.h"
#include "framework/bootstrap/initialiser.h"
#include "meta/daily_reward.h"
#include "meta/lucky_wheel_settings.h"

namespace Korvane {

void DailyRewardInitModule::CreateComponent(Initialiser* initialiser) {
  initialiser->gameObject()->AddComponent<DailyReward>()->Init(settings);
}

void LuckyWheelInitModule::CreateComponent(Initialiser* /*initialiser*/) {}

void RegisterRewardInitModules() {
  InitModuleRegistry::RegisterAsset("DailyRewardSettings", [] { return &DailyRewardSettings::Loaded(); });
  InitModuleRegistry::RegisterAsset("LuckyWheelSettings", [] { return &LuckyWheelSettings::Loaded(); });
  InitModuleRegistry::Register("DailyRewardInitModule", [](const AssetFields& f) {
    auto module = std::make_unique<DailyRewardInitModule>();
    module->settings = InitModuleRegistry::NamedAsset<DailyRewardSettings>(f, "settings");
    return module;
  });
  InitModuleRegistry::Register("LuckyWheelInitModule", [](const AssetFields& f) {
    auto module = std::make_unique<LuckyWheelInitModule>();
    module->settings = InitModuleRegistry::NamedAsset<DailyRewardSettings>(f, "settings");
    return module;
  });
}

}  // namespace Korvane
