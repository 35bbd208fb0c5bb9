// PauseUIController: the pause screen the HUD's pause button opens, and the freeze behind
// it. While the screen shows, or while the application is away (a hidden browser tab, a
// minimised or unfocused window), game time stands still (time scale 0) and every sound
// is held (the sound backend too, so a browser's audio stops even without frames). The
// screen offers Resume, Replay level and Settings and never shows an advertisement; the
// win panel's reward is left as it is. Coming back from the application's absence
// resumes the game unless the player's own pause screen is open.
#pragma once

#include "screens/ui_canvas_abstract.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

class PauseUIController final : public UICanvasAbstract {
 public:
  static PauseUIController* instance;

  engine::Button* resumeButton = nullptr;
  engine::Button* replayButton = nullptr;
  engine::Button* settingsButton = nullptr;
  engine::RectTransform* card = nullptr;  // kept clear of the banner (PlaceInRoom)

  static bool IsShown() { return instance != nullptr && instance->shown_; }
  // Game time and sound stand still (the screen, or the application away).
  static bool Frozen();

  void Show() override;
  void Hide() override;
  // Button handlers.
  void ResumeButton();
  void ReplayButton();
  void SettingsButton();

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  // Applies the freeze for the reasons of now.
  void Apply();
  bool shown_ = false;
  bool away_ = false;      // paused by the system
  bool unfocused_ = false;  // the window or page lost the focus
  bool frozen_ = false;
  float timeScale_ = 1.0f;  // the time scale to go back to
};
