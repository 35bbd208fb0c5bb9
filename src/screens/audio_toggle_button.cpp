// AudioToggleButton: the channel switch.
#include "screens/audio_toggle_button.h"

#include "framework/audio/audio_controller.h"
#include "framework/audio/audio_settings.h"
#include "platform/image.h"

using Korvane::AudioController;

// Awake reads the controller once, so a volume changed elsewhere later does not reach this button.
void AudioToggleButton::Awake() {
  const AudioController* audio = AudioController::instance;
  const Korvane::AudioSettings* settings = audio != nullptr ? audio->audioSettings.get() : nullptr;
  // With no controller or no settings the channel counts as enabled, so the button stays visible.
  const bool channelOn =
      settings == nullptr || (type == Type::Music ? settings->isMusicEnabled : settings->isAudioEnabled);
  gameObject()->SetActive(channelOn);
  // A volume of 0.5 reads as off here, so the first press raises it to 1 instead of muting.
  isActive = (type == Type::Music ? AudioController::GetMusicVolume() : AudioController::GetSoundVolume()) == 1.0f;
  ShowSprite();
}

void AudioToggleButton::ShowSprite() {
  if (imageRef != nullptr) imageRef->SetSprite(isActive ? activeSprite : disabledSprite);
}

void AudioToggleButton::OnClick() {
  isActive = !isActive;
  const float volume = isActive ? 1.0f : 0.0f;
  if (type == Type::Music)
    AudioController::SetMusicVolume(volume);
  else
    AudioController::SetSoundVolume(volume);
  ShowSprite();
}
