// MainUIController: the tap-to-play start screen. The game flow starts on the board's
// own start panel; this screen is shown only when the settings close.
#pragma once

#include "screens/ui_canvas_abstract.h"

class MainUIController final : public UICanvasAbstract {
 public:
  engine::RectTransform* tapToPlayText = nullptr;

  void Show() override;
  void Hide() override;
  void HideLeft();
  void TapToPlay() { Hide(); }
  void SettingsButton();
  void NoAdsButton() {}
  void RateButton() {}

  void Awake() override;

 private:
  engine::Routine TapToPlayScale();
};
