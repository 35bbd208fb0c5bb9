// SettingsUIController: the full-screen settings screen.
#include "screens/settings_ui_controller.h"

#include "framework/bootstrap/scene_loader.h"
#include "framework/tween/tween_extensions.h"
#include "platform/canvas.h"
#include "platform/rect_transform.h"
#include "screens/ui_controller.h"
#include "services/gdpr_controller.h"

namespace TE = Korvane::TweenExtensions;
using Korvane::Ease;

void SettingsUIController::Awake() {
  UICanvasAbstract::Awake();
  // The game never opens it (the hub's ShowSettings does nothing); the driver can.
  UIController::RegisterScreen(UIController::HubScreen<&UIController::SettingsUI>("SettingsUI"));
  if (mainCanvas != nullptr) mainCanvas->SetEnabled(false);
}

void SettingsUIController::Show() {
  if (mainPanel == nullptr || mainCanvas == nullptr) return;
  mainPanel->SetAnchoredPosition({CanvasWidth, 0.0f});
  mainCanvas->SetEnabled(true);
  // Unscaled: the settings open over the pause screen, where game time stands still.
  TE::DOAnchoredPosition(mainPanel, engine::Vector3(0.0f), kSlideDuration, true)->SetEasing(Ease::Type::SineInOut);
}

void SettingsUIController::Hide() {
  if (mainPanel == nullptr || mainCanvas == nullptr) return;
  engine::Canvas* canvas = mainCanvas;
  TE::DOAnchoredPosition(mainPanel, engine::Vector3(CanvasWidth, 0.0f, 0.0f), kSlideDuration, true)
      ->SetEasing(Ease::Type::SineInOut)
      ->OnComplete([canvas] { canvas->SetEnabled(false); });
}

void SettingsUIController::PrivacyButton() {
  Korvane::SceneLoader::LoadScene(GDPRController::kSceneName, Korvane::SceneLoader::SceneTransition::Fade);
}
