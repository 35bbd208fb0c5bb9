// SoundToggleButton: the settings switch of every sound. Its picture follows the stored
// "sound" value (anything but exactly 0 is on); a switch stores 0 or 1 and sets the music
// and every playing sound to it.
#pragma once

#include <string>

#include "platform/game_object.h"

namespace engine {
class Image;
}

class SoundToggleButton final : public engine::Behaviour {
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
