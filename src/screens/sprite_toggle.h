// SpriteToggle: what the sound and vibration switches share: an on/off state shown on an
// image by one of two sprites.
#pragma once

#include <string>

#include "platform/game_object.h"

namespace engine {
class Image;
}

class SpriteToggle : public engine::Behaviour {
 public:
  engine::Image* imageRef = nullptr;
  std::string activeSprite;  // sprite names
  std::string disableSprite;
  bool isActive = true;

  bool IsActive() const { return isActive; }

 protected:
  // The image shows `activeSprite` while on, else `disableSprite`.
  void ShowSprite();
};
