// AdjustInitModule: the bootstrap module that starts the attribution SDK
// (sdk/attribution_sdk.h) with the app's token. Asset entry:
// { "module": "AdjustInitModule", "iOSToken": "...", "androidToken": "..." }; the build
// reads androidToken. The game makes no other call to the SDK.
#pragma once

#include <string>

#include "framework/bootstrap/init_module.h"

class AdjustInitModule final : public Korvane::InitModule {
 public:
  std::string iOSToken;
  std::string androidToken;

  AdjustInitModule() { moduleName = "Adjust Manager"; }
  void CreateComponent(Korvane::Initialiser* initialiser) override;
};
