// Prop sounds through the framework's audio controller.
#include "board/prop_sound.h"
#include "framework/audio/audio_controller.h"
#include "framework/audio/audio_settings.h"
#include "platform/log.h"
#include "sound/game_audio_controller.h"

// Resolves a prop's sound file to a shared clip once at setup and plays it on request. A clip that
// could not be resolved stays null, and Play takes null as silence, so callers need no check.
void PropSound::Start() {
  if (clip || clipFile.empty()) return;
  if (!Korvane::AudioSettings::IsSoundFileName(clipFile)) {
    engine::Log::Error("[PropSound]: \"" + clipFile + "\" on \"" + name() + "\" is not a sound file name; silent");
    return;
  }
  std::string error;
  // The error text is filled in for the log below when no clip comes back.
  clip = Korvane::AudioController::SharedClip(clipFile, &error);
  if (!clip) engine::Log::Error("[PropSound]: " + error + "; \"" + name() + "\" stays silent");
}

void PropSound::Play() {
  if (!clip || !GameAudioController::SoundEnabled()) return;
  Korvane::AudioController::PlaySound(clip, volume);
}

void PropSound::PlayOn(const engine::Component& prop) {
  if (PropSound* sound = prop.GetComponent<PropSound>()) sound->Play();
}
