// EnvironmentStartPanel: the world-space panel on the board before the first tap: a
// title and a pulsing tap-to-play text.
#pragma once

#include "framework/tween/ease.h"
#include "level/level.h"
#include "platform/game_object.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class EnvironmentStartPanel final : public engine::Behaviour {
 public:
  engine::GameObject* startCanvas = nullptr;
  engine::CanvasGroup* startCanvasGroup = nullptr;
  engine::RectTransform* startCanvasRect = nullptr;
  engine::Image* titleImage = nullptr;
  engine::Text* tapToPlayText = nullptr;
  float growthDuration = 0.6f;
  float shrinkageDuration = 0.6f;
  float growthScale = 1.1f;
  float shrinkageScale = 0.9f;
  Korvane::Ease::Type growthEasing = Korvane::Ease::Type::SineInOut;
  Korvane::Ease::Type shrinkageEasing = Korvane::Ease::Type::SineInOut;

  void Init(const Level& level);
  void Init(const EnvironmentStartPanel& refference);
  void ShowStartPanel();
  void FadeOut(float blendDuration);

 private:
  engine::Routine TapTextScale();
};
