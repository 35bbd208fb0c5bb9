// VibrationToggleButton: the vibration switch.
#include "screens/vibration_toggle_button.h"

#include "framework/settings/game_settings_prefs.h"
#include "sound/game_audio_controller.h"

// Plays the button sound, saves the opposite of isActive, and only then refreshes, so the value
// shown is the one just stored.
bool VibrationToggleButton::Stored() const { return Korvane::GameSettingsPrefs::Get<bool>("vibration"); }

void VibrationToggleButton::SwitchState() {
  GameAudioController::PlayButtonAudio();
  Korvane::GameSettingsPrefs::Set("vibration", !isActive);
  ShowStoredOnEvery();
}
