// Starts the social SDK at bootstrap.
#include "services/facebook_init_module.h"

#include "framework/bootstrap/initialiser.h"
#include "services/facebook_manager.h"

void FacebookInitModule::CreateComponent(Korvane::Initialiser* initialiser) {
  initialiser->gameObject()->AddComponent<FacebookManager>()->Init();
}
