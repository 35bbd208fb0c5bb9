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

// The data asset a module field names, of type T; a name that is not a registered asset
// of that type is reported and gives null.
template <class T>
T* NamedAsset(const AssetFields& fields, const char* field) {
  if (!fields.Has(field)) return nullptr;
  const std::string name = fields.String(field, "");
  auto* asset = dynamic_cast<T*>(InitModuleRegistry::FindAsset(name));
  if (asset == nullptr) fields.Report(field, "no data asset named \"" + name + "\" of the right kind");
  return asset;
}

}  // namespace

void RegisterServices() {
  InitModuleRegistry::RegisterAsset("AdsData", [] { return &AdsData::Loaded(); });
  InitModuleRegistry::RegisterAsset("IAPSettings", [] { return &IAPSettings::Loaded(); });

  InitModuleRegistry::Register("AdsManagerInitModule", [](const AssetFields& f) {
    auto module = std::make_unique<AdsManagerInitModule>();
    module->settings = NamedAsset<AdsData>(f, "settings");
    module->dummyCanvasPrefab = f.String("dummyCanvasPrefab", "");
    if (!module->dummyCanvasPrefab.empty() && !engine::Templates::Has(module->dummyCanvasPrefab))
      f.Report("dummyCanvasPrefab", "no template named \"" + module->dummyCanvasPrefab + "\"");
    return module;
  });
  InitModuleRegistry::Register("IAPManagerInitModule", [](const AssetFields& f) {
    auto module = std::make_unique<IAPManagerInitModule>();
    module->settings = NamedAsset<IAPSettings>(f, "settings");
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
