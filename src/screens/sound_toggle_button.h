// SoundToggleButton: the settings switch of every sound. Its picture follows the stored
// "sound" value (anything but exactly 0 is on); a switch stores 0 or 1 and sets the music
// and every playing sound to it.
#pragma once

#include "screens/sprite_toggle.h"

class SoundToggleButton final : public SpriteToggle {
 public:
  void SwitchState();

 protected:
  bool Stored() const override;
};
