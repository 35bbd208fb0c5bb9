// PauseUIController: the pause screen and the game's freeze.
#include "screens/pause_ui_controller.h"

#include "framework/tween/tween_extensions.h"
#include "game/game_controller.h"
#include "platform/audio.h"
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/rect_transform.h"
#include "platform/time.h"
#include "screens/game_ui_controller.h"
#include "screens/room_placement.h"
#include "screens/settings_ui_controller.h"
#include "screens/ui_controller.h"
#include "screens/ui_touch_handler.h"
#include "game/level_controller.h"

namespace TE = Korvane::TweenExtensions;
using Korvane::Ease;

PauseUIController* PauseUIController::instance = nullptr;

void PauseUIController::Awake() {
  UICanvasAbstract::Awake();
  instance = this;
  UIController::RegisterScreen({"PauseUI", IsShown, [] {
                                  if (instance != nullptr) instance->Show();
                                  return instance != nullptr;
                                }});
  if (mainCanvas != nullptr) mainCanvas->SetEnabled(false);
}

void PauseUIController::LateUpdate() {
  if (shown_) PlaceInRoom(card, mainCanvas);
}

void PauseUIController::OnDestroy() {
  // A scene change while frozen must not leave the next scene without time or sound.
  shown_ = away_ = unfocused_ = false;
  Apply();
  if (instance == this) instance = nullptr;
}

bool PauseUIController::Frozen() { return instance != nullptr && instance->frozen_; }

void PauseUIController::Show() {
  if (shown_ || mainCanvas == nullptr) return;
  shown_ = true;
  mainCanvas->SetEnabled(true);
  PlaceInRoom(card, mainCanvas);
  // A replay only where there is something to replay: a swipe made, no win stage.
  if (replayButton != nullptr)
    replayButton->interactable = UITouchHandler::CanReplay() && !GameController::WinStage() && !LevelController::IsReplaying();
  if (mainPanel != nullptr) {
    mainPanel->transform()->SetLocalScale(engine::Vector3(0.8f));
    // Unscaled: the game's time stands still from here on.
    TE::DOScale(mainPanel->transform(), 1.0f, 0.2f, true)->SetEasing(Ease::Type::BackOut);
  }
  Apply();
}

void PauseUIController::Hide() {
  if (!shown_) return;
  shown_ = false;
  if (mainCanvas != nullptr) mainCanvas->SetEnabled(false);
  Apply();
}

void PauseUIController::ResumeButton() { Hide(); }

void PauseUIController::ReplayButton() {
  Hide();
  // The HUD's replay: the level's fail event, the replay, the button slid out.
  if (GameUIController* hud = UIController::GameUI(); hud != nullptr && !GameController::WinStage()) hud->ReplayButton();
}

void PauseUIController::SettingsButton() {
  // The full-screen settings over the pause screen; closing them comes back here.
  if (SettingsUIController* settings = UIController::SettingsUI()) settings->Show();
}

void PauseUIController::OnApplicationPause(bool paused) {
  away_ = paused;
  Apply();
}

void PauseUIController::OnApplicationFocus(bool focused) {
  unfocused_ = !focused;
  Apply();
}

void PauseUIController::Apply() {
  const bool frozen = shown_ || away_ || unfocused_;
  if (frozen == frozen_) return;
  frozen_ = frozen;
  if (frozen) {
    timeScale_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
  } else {
    engine::Time::SetTimeScale(timeScale_);
  }
  engine::AudioListener::SetPause(frozen);
}
