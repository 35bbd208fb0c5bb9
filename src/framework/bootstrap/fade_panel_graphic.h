// FadePanelGraphic: the full-screen colour of the scene loader's fade panel, with the
// touch-catching switch. The engine's UI model (images, rectangles) is the panel's
// final form; until then this component carries the two things the loader drives, so
// the fade runs and can be observed headless.
#pragma once

#include "platform/game_object.h"
#include "platform/math.h"

namespace Korvane {

class FadePanelGraphic final : public engine::Behaviour {
 public:
  engine::Color color() const { return color_; }
  void SetColor(const engine::Color& c) { color_ = c; }
  // While true the panel takes every touch, so nothing below it can be pressed.
  bool raycastTarget = true;

 private:
  engine::Color color_{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Korvane
