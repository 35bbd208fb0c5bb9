// IAPManagerInitModule: the bootstrap module "IAP Manager" that creates the purchase
// manager. Asset entry: { "module": "IAPManagerInitModule", "settings": "IAPSettings" }.
#pragma once

#include "framework/bootstrap/init_module.h"
#include "services/iap_settings.h"

class IAPManagerInitModule final : public Korvane::InitModule {
 public:
  IAPSettings* settings = nullptr;  // null: no products are registered

  IAPManagerInitModule() { moduleName = "IAP Manager"; }
  void CreateComponent(Korvane::Initialiser* initialiser) override;
};
