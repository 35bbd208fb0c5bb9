// PropSound: the sound a prop makes when it accepts a tap, a WAV file of the sound folder
// (AudioSettings::SoundsFolder) named by the template. Played on the framework's sound
// channel, and not at all while the game's "sound" switch is off. Optional: a prop
// without one is silent.
#pragma once

#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/game_object.h"

class PropSound final : public engine::Behaviour {
 public:
  std::string clipFile;  // e.g. "prop_rustle.wav"; set by the template builder
  float volume = 1.0f;   // share of the sound channel's volume

  void Play();
  // Plays the PropSound of the prop's object, if it has one.
  static void PlayOn(const engine::Component& prop);

  // Loads the clip when the prop is set up (not at the first tap), shared with every
  // other prop of the same file; a missing file is logged and the prop stays silent.
  void Start() override;

 private:
  std::shared_ptr<engine::AudioClip> clip;
};
