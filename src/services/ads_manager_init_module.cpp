// Creates the advertising manager at bootstrap.
#include "services/ads_manager_init_module.h"

#include "services/ads_manager.h"
#include "services/services_lifetime.h"

// Builds the manager and passes ownership to ServicesLifetime only when Init succeeds; a refused
// manager is destroyed on return.
void AdsManagerInitModule::CreateComponent(Korvane::Initialiser*) {
  auto manager = std::make_unique<AdsManager>();
  if (manager->Init(this)) ServicesLifetime::Keep(std::move(manager));
}
