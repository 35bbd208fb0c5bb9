// SoundToggleButton: the sound switch.
#include "screens/sound_toggle_button.h"

#include "framework/audio/audio_controller.h"
#include "framework/settings/game_settings_prefs.h"
#include "sound/game_audio_controller.h"

bool SoundToggleButton::Stored() const { return Korvane::GameSettingsPrefs::Get<float>("sound") != 0.0f; }

void SoundToggleButton::SwitchState() {
  isActive = !isActive;
  const float volume = isActive ? 1.0f : 0.0f;
  // The sound channel's setter stores "sound" and also quiets what is playing now, so
  // switching off silences every sound at once.
  Korvane::AudioController::SetSoundVolume(volume);
  GameAudioController::SetVolumeToMusic(volume);
  ShowStoredOnEvery();
  GameAudioController::PlayButtonAudio();
}
