// The daily reward's and the lucky wheel's bootstrap modules.
#include "meta/reward_init_modules.h"

#include "framework/bootstrap/init_module_entry.h"
#include "framework/bootstrap/initialiser.h"
#include "meta/daily_reward.h"
#include "meta/lucky_wheel_settings.h"

namespace Korvane {

// Connects the daily reward and the lucky wheel to the bootstrap. Registration gives the registry
// named assets and module factories; a daily reward module then adds the service to the
// initialiser's object and starts it at once. Its settings may be null, which Init handles by
// using defaults.
void DailyRewardInitModule::CreateComponent(Initialiser* initialiser) {
  initialiser->gameObject()->AddComponent<DailyReward>()->Init(settings);
}

void LuckyWheelInitModule::CreateComponent(Initialiser* /*initialiser*/) {}

namespace {

// The entry's "settings" key names a registered asset, and that name is resolved into the module's
// pointer.
const DataField<DailyRewardInitModule> kDailyRewardFields[] = {
    {"settings", AssetNamed<&DailyRewardInitModule::settings>}};
const DataField<LuckyWheelInitModule> kLuckyWheelFields[] = {{"settings", AssetNamed<&LuckyWheelInitModule::settings>}};

}  // namespace

void RegisterRewardInitModules() {
  // Each asset is registered as a function that calls Loaded(), not as an object already loaded,
  // so these two lines read no file themselves.
  InitModuleRegistry::RegisterAsset("DailyRewardSettings", [] { return &DailyRewardSettings::Loaded(); });
  InitModuleRegistry::RegisterAsset("LuckyWheelSettings", [] { return &LuckyWheelSettings::Loaded(); });
  // The factory pairs the module type with its field table; the string must match the type name in
  // the bootstrap asset.
  InitModuleRegistry::Register("DailyRewardInitModule",
                               [](const InitModuleEntry& e) { return e.Make<DailyRewardInitModule>(kDailyRewardFields); });
  InitModuleRegistry::Register("LuckyWheelInitModule",
                               [](const InitModuleEntry& e) { return e.Make<LuckyWheelInitModule>(kLuckyWheelFields); });
}

}  // namespace Korvane
