// VibrationToggleButton: the vibration switch.
#include "screens/vibration_toggle_button.h"

#include "framework/settings/game_settings_prefs.h"
#include "sound/game_audio_controller.h"

void VibrationToggleButton::Start() {
  isActive = Korvane::GameSettingsPrefs::Get<bool>("vibration");
  ShowSprite();
}

void VibrationToggleButton::SwitchState() {
  GameAudioController::PlayButtonAudio();
  isActive = !isActive;
  Korvane::GameSettingsPrefs::Set("vibration", isActive);
  ShowSprite();
}
