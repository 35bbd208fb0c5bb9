// VibrationToggleButton: the settings switch of vibrations, stored as "vibration". Its
// picture follows the stored value.
#pragma once

#include "screens/sprite_toggle.h"

class VibrationToggleButton final : public SpriteToggle {
 public:
  void SwitchState();

 protected:
  bool Stored() const override;
};
