// SettingsUIController: the full-screen settings screen. The hub's ShowSettings does
// nothing, so the game never opens it; Show and Hide slide it in from and out to the
// right, and its privacy button loads the consent scene "GDPR", which returns to the
// game once answered. Its switches are the switch components of the scene; the screen
// does not drive them.
#pragma once

#include "screens/ui_canvas_abstract.h"

namespace Korvane {
class KorvaneToggle;
}

class SettingsUIController final : public UICanvasAbstract {
 public:
  static constexpr float kSlideDuration = 0.3f;

  Korvane::KorvaneToggle* soundToggle = nullptr;
  Korvane::KorvaneToggle* vibrationToggle = nullptr;

  void Show() override;
  void Hide() override;
  void PrivacyButton();
  void RateUsButton() {}
  void RestorePurchasesButton() {}
  void OnSoundValueChange() {}
  void OnVibratioinVlueChange() {}

  void Awake() override;
};
