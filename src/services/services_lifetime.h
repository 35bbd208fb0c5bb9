// The services' owner for one App: the advertising and purchase managers made by their
// bootstrap modules live here and go when the App ends.
#pragma once

#include <memory>

class AdsManager;
class IAPManager;

class ServicesLifetime {
 public:
  static void Keep(std::unique_ptr<AdsManager> manager);
  static void Keep(std::unique_ptr<IAPManager> manager);
};
