// VibrationToggleButton: the settings switch of vibrations, stored as "vibration". Its
// picture follows the stored value each time the scene starts.
#pragma once

#include "screens/sprite_toggle.h"

class VibrationToggleButton final : public SpriteToggle {
 public:
  void SwitchState();

  void Start() override;
};
