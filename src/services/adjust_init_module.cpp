// Starts the attribution SDK at bootstrap.
#include "services/adjust_init_module.h"

#include "sdk/attribution_sdk.h"

// Starts the attribution SDK with the module's Android token, the production environment, Info
// logging and background sending; the initialiser argument is not used.
void AdjustInitModule::CreateComponent(Korvane::Initialiser*) {
  engine::attribution::AttributionConfig config;
  config.appToken = androidToken;
  config.environment = engine::attribution::Environment::Production;
  config.allowSuppressLogLevel = true;
  config.logLevel = engine::attribution::LogLevel::Info;
  config.sendInBackground = true;
  engine::attribution::AttributionSdk::Start(config);
}
