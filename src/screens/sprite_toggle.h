// SpriteToggle: what the sound and vibration switches share: an on/off state shown on an
// image by one of two sprites, read from the stored setting. One setting may have several
// switches on screen (the HUD's column and the full-screen settings): a switch that
// changes it shows the stored values on every live switch, so none shows a stale state.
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

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The stored setting this switch shows.
  virtual bool Stored() const = 0;
  // The image shows `activeSprite` while on, else `disableSprite`.
  void ShowSprite();
  // Every live switch takes its stored setting again (after one of them changed it).
  static void ShowStoredOnEvery();
};
