// AudioToggleButton: a general switch of one channel of the framework's audio (music or
// sound volume, 0 or 1). Its object shows only while the audio settings enable that
// channel; it counts as on only at a volume of exactly 1. It plays no sound.
#pragma once

#include <string>

#include "platform/game_object.h"

namespace engine {
class Image;
}

class AudioToggleButton final : public engine::Behaviour {
 public:
  enum class Type { Music = 0, Sound = 1 };

  Type type = Type::Sound;
  engine::Image* imageRef = nullptr;
  std::string activeSprite;   // sprite names
  std::string disabledSprite;
  bool isActive = true;

  bool IsActive() const { return isActive; }
  void OnClick();

  void Awake() override;

 private:
  void ShowSprite();
};
