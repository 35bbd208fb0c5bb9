// MainUIController: showing, hiding and the pulsing label.
#include "screens/main_ui_controller.h"

#include "framework/tween/tween_extensions.h"
#include "platform/canvas.h"
#include "platform/rect_transform.h"
#include "screens/ui_controller.h"

namespace TE = Korvane::TweenExtensions;
using Korvane::Ease;

// Registers the start screen as "MainUI", slides its panel and keeps the tap label pulsing. Both
// ways of hiding switch the canvas off only in a callback and stop every routine there, the pulse
// included, so Show has to start the pulse again.
void MainUIController::Awake() {
  UICanvasAbstract::Awake();
  UIController::RegisterScreen(UIController::HubScreen<&UIController::MainUI>("MainUI"));
  StartRoutine(TapToPlayScale(tapToPlayText));
}

void MainUIController::Show() {
  if (mainCanvas != nullptr) mainCanvas->SetEnabled(true);
  if (mainPanel != nullptr)
    TE::DOAnchoredPosition(mainPanel, engine::Vector3(0.0f), 0.3f)->SetEasing(Ease::Type::SineInOut);
  StartRoutine(TapToPlayScale(tapToPlayText));
}

void MainUIController::Hide() {
  UIController::DoHidden([this] {
    if (mainCanvas != nullptr) mainCanvas->SetEnabled(false);
    StopAllRoutines();
  });
}

void MainUIController::HideLeft() {
  if (mainPanel == nullptr) return;
  // The canvas stays on during the 0.3 s slide to one canvas width left, so the panel is seen
  // leaving.
  TE::DOAnchoredPosition(mainPanel, engine::Vector3(-CanvasWidth, 0.0f, 0.0f), 0.3f)
      ->SetEasing(Ease::Type::SineInOut)
      ->OnComplete([this] {
        if (mainCanvas != nullptr) mainCanvas->SetEnabled(false);
        StopAllRoutines();
      });
}

void MainUIController::SettingsButton() { UIController::ShowSettings(); }
