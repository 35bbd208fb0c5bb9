// NoAdsButton: marks a remove-ads button. Every marked button registers itself, hides at
// start once ads are removed, and Disable() hides all of them (after the purchase).
#pragma once

#include <vector>

#include "platform/game_object.h"

class NoAdsButton final : public engine::Behaviour {
 public:
  // The registered buttons, in registration order (a destroyed one leaves the list).
  static std::vector<NoAdsButton*>& buttons();
  static void Disable();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
