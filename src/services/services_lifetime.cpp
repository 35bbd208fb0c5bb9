// Holds the managers as a module of the App, so they end with it.
#include "services/services_lifetime.h"

#include "platform/app.h"
#include "services/ads_manager.h"
#include "services/iap_manager.h"

namespace {

struct Held final : engine::AppModule {
  std::unique_ptr<AdsManager> ads;
  std::unique_ptr<IAPManager> iap;
  ~Held() override {
    ads.reset();
    iap.reset();
  }
};

Held& Holder() { return *engine::App::current()->GetOrAddModule<Held>(); }

}  // namespace

void ServicesLifetime::Keep(std::unique_ptr<AdsManager> manager) { Holder().ads = std::move(manager); }
void ServicesLifetime::Keep(std::unique_ptr<IAPManager> manager) { Holder().iap = std::move(manager); }
