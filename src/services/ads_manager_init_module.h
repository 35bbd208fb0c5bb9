// AdsManagerInitModule: the bootstrap module "Ads Manager" that creates the advertising
// manager. Asset entry: { "module": "AdsManagerInitModule", "settings": "AdsData",
// "dummyCanvasPrefab": "AdsDummyCanvas" } (a registered data asset and a template).
#pragma once

#include <string>

#include "framework/bootstrap/init_module.h"
#include "services/ads_data.h"

class AdsManagerInitModule final : public Korvane::InitModule {
 public:
  AdsData* settings = nullptr;     // null: "[AdsManager]: Settings don't exist!"
  std::string dummyCanvasPrefab;   // template of the fake network's screens

  AdsManagerInitModule() { moduleName = "Ads Manager"; }
  void CreateComponent(Korvane::Initialiser* initialiser) override;
};
