// CommingSoonProduct: a placeholder tile ("Coming soon") that fills a store page; never
// unlocked, never drawn at random, never bought.
#pragma once

#include "meta/store_product.h"

namespace Korvane::UI {

class CommingSoonProduct final : public StoreProduct {
 public:
  CommingSoonProduct() { behaviourType = UI::BehaviourType::Dummy; }
  const char* ClassName() const override { return "CommingSoonProduct"; }
};

}  // namespace Korvane::UI
