// FacebookInitModule: the bootstrap module that adds FacebookManager to the bootstrap
// object and starts the social SDK. Asset entry: { "module": "FacebookInitModule" }.
#pragma once

#include "framework/bootstrap/init_module.h"

class FacebookInitModule final : public Korvane::InitModule {
 public:
  FacebookInitModule() { moduleName = "Facebook"; }
  void CreateComponent(Korvane::Initialiser* initialiser) override;
};
