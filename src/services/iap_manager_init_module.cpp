// Creates the purchase manager at bootstrap.
#include "services/iap_manager_init_module.h"

#include "framework/bootstrap/initialiser.h"
#include "services/iap_manager.h"
#include "services/services_lifetime.h"

// Creates the purchase manager and hands it to ServicesLifetime only if Init accepts it; a refused
// one is destroyed on return.
void IAPManagerInitModule::CreateComponent(Korvane::Initialiser* initialiser) {
  auto manager = std::make_unique<IAPManager>();
  if (manager->Init(initialiser->gameObject(), settings)) ServicesLifetime::Keep(std::move(manager));
}
