// Registration of the services with the bootstrap and the engine.
#include "services/services_registration.h"

#include <memory>

#include "framework/bootstrap/init_module_registry.h"
#include "platform/templates.h"
#include "services/adjust_init_module.h"
#include "services/ads_dummy_controller.h"
#include "services/ads_manager_init_module.h"
#include "services/facebook_init_module.h"
#include "services/gdpr_controller.h"
#include "services/iap_manager_init_module.h"

namespace {

using Korvane::AssetFields;
using Korvane::InitModuleRegistry;

}  // namespace

void RegisterServices() {
  InitModuleRegistry::RegisterAsset("AdsData", [] { return &AdsData::Loaded(); });
  InitModuleRegistry::RegisterAsset("IAPSettings", [] { return &IAPSettings::Loaded(); });

  InitModuleRegistry::Register("AdsManagerInitModule", [](const AssetFields& f) {
    auto module = std::make_unique<AdsManagerInitModule>();
    module->settings = InitModuleRegistry::NamedAsset<AdsData>(f, "settings");
    module->dummyCanvasPrefab = f.String("dummyCanvasPrefab", "");
    if (!module->dummyCanvasPrefab.empty() && !engine::Templates::Has(module->dummyCanvasPrefab))
      f.Report("dummyCanvasPrefab", "no template named \"" + module->dummyCanvasPrefab + "\"");
    return module;
  });
  InitModuleRegistry::Register("IAPManagerInitModule", [](const AssetFields& f) {
    auto module = std::make_unique<IAPManagerInitModule>();
    module->settings = InitModuleRegistry::NamedAsset<IAPSettings>(f, "settings");
    return module;
  });
  InitModuleRegistry::Register("FacebookInitModule",
                               [](const AssetFields&) { return std::make_unique<FacebookInitModule>(); });
  InitModuleRegistry::Register("AdjustInitModule", [](const AssetFields& f) {
    auto module = std::make_unique<AdjustInitModule>();
    module->iOSToken = f.String("iOSToken", "");
    module->androidToken = f.String("androidToken", "");
    return module;
  });

  AdsDummyController::RegisterTemplate();
  GDPRController::RegisterScene();
}
