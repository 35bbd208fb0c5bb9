// SettingsPanel: the drop-down column of settings buttons under the HUD's settings
// button. A tap on the settings button slides the buttons in one after the other, top to
// bottom; the next tap slides them out, bottom to top, wholly off the screen. A screen too
// short for the column gets it in two, side by side. Entries that are switched off (or
// hidden, like the remove-ads buttons once ads are removed) take no room. The handlers
// of the column's buttons: rate us, restore purchases, remove ads, the privacy panel.
#pragma once

#include <vector>

#include "framework/tween/ease.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "services/iap_settings.h"

namespace engine {
class RectTransform;
}
class GDPRController;

class SettingsPanel final : public engine::Behaviour {
 public:
  struct SettingsButtonInfo {
    bool isEnabled = true;
    engine::RectTransform* buttonTransform = nullptr;  // anchored like the settings button, with a Korvane::OffScreenSlide
    engine::Event<> buttonEvent;  // for the scene to wire; the panel does not raise it

    bool IsEnabled() const { return isEnabled; }
    void SetIsEnabled(bool enabled) { isEnabled = enabled; }
    engine::RectTransform* ButtonTransform() const { return buttonTransform; }
    void SetButtonTransform(engine::RectTransform* rect) { buttonTransform = rect; }
    engine::Event<>& ButtonEvent() { return buttonEvent; }
  };

  // Tuning values of the scene (canvas units and seconds).
  float leftPanelPadding = 0.0f;  // the column's origin from the settings button's corner
  float topPanelPadding = 0.0f;
  float leftElementPaddings = 0.0f;  // each button from the column's origin
  float topElementPaddings = 0.0f;
  float bottomElementPaddings = 0.0f;  // the gap below each button
  float initialDelay = 0.0f;           // before the first button moves
  float elementDelay = 0.0f;           // between two buttons
  float elementMovementDuration = 0.0f;
  Korvane::Ease::Type easing = Korvane::Ease::Type::BackOut;

  engine::RectTransform* settingsButton = nullptr;
  // A clear rectangle under the open column (anchored like the entries): a tap between two
  // entries lands on it, not on a HUD button the column covers (a phone on its side).
  engine::RectTransform* cover = nullptr;
  std::vector<SettingsButtonInfo> settingsButtonsInfo;  // top to bottom
  GDPRController* GDPR = nullptr;

  bool isActive = false;           // the column is open
  bool isAnimationActive = false;  // a slide sequence runs
  std::vector<engine::Vector2> buttonPositions;  // open positions; (0, 0) for a hidden entry

  std::vector<SettingsButtonInfo>& SettingsButtonsInfo() { return settingsButtonsInfo; }

  // Lays the column out: the open slot of every shown entry, each shown button put (or,
  // with `smooth`, slid over 0.5 s) where the panel's state wants it.
  void Init(bool smooth);
  void SettingsButton();
  // The slide sequences alone (the open flag stays).
  void Show();
  void Hide();

  void RateUsButton();
  void RestorePurchasesButton();
  void NoAdsSettingsButton();
  void GDPRButton();
  void OnPurchaseComplete(ProductKeyType productKeyType);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  engine::Routine ShowSequence();
  engine::Routine HideSequence();
  engine::EventToken purchaseToken_ = 0;
  engine::EventToken sizeToken_ = 0;
  bool relayout_ = false;  // the screen changed since the last layout
  float floor_ = 0.0f;     // the lowest a pill may reach at the last layout (canvas units)
};
