// Registration of the services with the bootstrap and the engine.
#include "services/services_registration.h"

#include <memory>

#include "framework/bootstrap/init_module_entry.h"
#include "platform/templates.h"
#include "services/adjust_init_module.h"
#include "services/ads_dummy_controller.h"
#include "services/ads_manager_init_module.h"
#include "services/facebook_init_module.h"
#include "services/gdpr_controller.h"
#include "services/iap_manager_init_module.h"

namespace {

using Korvane::AssetNamed;
using Korvane::DataField;
using Korvane::DataReader;
using Korvane::InitModuleEntry;
using Korvane::InitModuleRegistry;
using Korvane::Json;
using Korvane::JsonPath;

// Each row pairs a key with the function that reads its value into the module; the factory in
// RegisterServices hands the table to Make. dummyCanvasPrefab has its own reader because a
// well-formed string can still name a template that does not exist.
const DataField<AdsManagerInitModule> kAdsManagerFields[] = {
    {"settings", AssetNamed<&AdsManagerInitModule::settings>},
    {"dummyCanvasPrefab",
     [](DataReader& r, const Json& v, const JsonPath& at, AdsManagerInitModule& module) {
       if (!r.String(v, at, module.dummyCanvasPrefab)) return false;
       // Kept even when unknown: the manager reports the missing canvas when it starts.
       if (module.dummyCanvasPrefab.empty() || engine::Templates::Has(module.dummyCanvasPrefab)) return true;
       // Reached only by a non-empty name that Templates does not know; an empty one passes
       // without a report.
       r.Error(at, "no template named \"" + module.dummyCanvasPrefab + "\"");
       return false;
     }},
};
const DataField<IAPManagerInitModule> kIAPManagerFields[] = {{"settings", AssetNamed<&IAPManagerInitModule::settings>}};
const DataField<AdjustInitModule> kAdjustFields[] = {
    {"iOSToken", Korvane::Into<&AdjustInitModule::iOSToken>},
    {"androidToken", Korvane::Into<&AdjustInitModule::androidToken>},
};

}  // namespace

void RegisterServices() {
  // Loaded() sits inside the lambda, so it runs when the registry calls it, and the result is the
  // address of that object, not a copy.
  InitModuleRegistry::RegisterAsset("AdsData", [] { return &AdsData::Loaded(); });
  InitModuleRegistry::RegisterAsset("IAPSettings", [] { return &IAPSettings::Loaded(); });

  InitModuleRegistry::Register("AdsManagerInitModule",
                               [](const InitModuleEntry& e) { return e.Make<AdsManagerInitModule>(kAdsManagerFields); });
  InitModuleRegistry::Register("IAPManagerInitModule",
                               [](const InitModuleEntry& e) { return e.Make<IAPManagerInitModule>(kIAPManagerFields); });
  // No field table: this module takes no settings from its entry.
  InitModuleRegistry::Register("FacebookInitModule", [](const InitModuleEntry& e) { return e.Make<FacebookInitModule>(); });
  InitModuleRegistry::Register("AdjustInitModule",
                               [](const InitModuleEntry& e) { return e.Make<AdjustInitModule>(kAdjustFields); });

  // The dummyCanvasPrefab reader looks templates up while an entry is being read, so this must run
  // before the bootstrap builds its modules, though not before the Register calls above.
  AdsDummyController::RegisterTemplate();
  GDPRController::RegisterScene();
}
