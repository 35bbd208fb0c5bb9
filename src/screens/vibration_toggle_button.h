// VibrationToggleButton: the settings switch of vibrations, stored as "vibration". Its
// picture follows the stored value each time the scene starts.
#pragma once

#include <string>

#include "platform/game_object.h"

namespace engine {
class Image;
}

class VibrationToggleButton final : public engine::Behaviour {
 public:
  engine::Image* imageRef = nullptr;
  std::string activeSprite;   // sprite names
  std::string disableSprite;
  bool isActive = true;

  bool IsActive() const { return isActive; }
  void SwitchState();

  void Start() override;

 private:
  void ShowSprite();
};
