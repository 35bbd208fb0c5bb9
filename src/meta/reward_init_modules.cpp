// The daily reward's and the lucky wheel's bootstrap modules.
#include "meta/reward_init_modules.h"

#include "framework/bootstrap/init_module_registry.h"
#include "framework/bootstrap/initialiser.h"
#include "meta/daily_reward.h"
#include "platform/application.h"

namespace Korvane {

namespace {

std::string AssetPath(const std::string& file) { return engine::Application::dataAssetsPath() + "/" + file; }

}  // namespace

void DailyRewardInitModule::CreateComponent(Initialiser* initialiser) {
  initialiser->gameObject()->AddComponent<DailyReward>()->Init(settings);
}

void LuckyWheelInitModule::CreateComponent(Initialiser* /*initialiser*/) {}

void RegisterRewardInitModules() {
  InitModuleRegistry::Register("DailyRewardInitModule", [](const AssetFields& f) {
    auto module = std::make_unique<DailyRewardInitModule>();
    module->settings = DailyRewardSettings::Load(AssetPath(f.String("settings", DailyRewardInitModule::kDefaultSettingsFile)));
    return module;
  });
  InitModuleRegistry::Register("LuckyWheelInitModule", [](const AssetFields& f) {
    auto module = std::make_unique<LuckyWheelInitModule>();
    if (f.Has("settings")) module->settings = DailyRewardSettings::Load(AssetPath(f.String("settings")));
    return module;
  });
}

}  // namespace Korvane
