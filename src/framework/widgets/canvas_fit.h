// CanvasFit: keeps a screen canvas's scaling right for the screen it is on, at start and
// after every change of size or safe area (a phone turned, a window resized): the height
// is matched on screens wider than the reference aspect and the scene's match is used on
// the others, both ways; and the canvas never shrinks so far that its smallest control
// is under 7 mm (44 CSS pixels) on screen.
#pragma once

#include "platform/event.h"
#include "platform/game_object.h"

namespace engine {
class CanvasScaler;
}

namespace Korvane {

class CanvasFit final : public engine::Behaviour {
 public:
  static constexpr float kMinTargetMillimetres = 7.0f;

  engine::CanvasScaler* scaler = nullptr;  // found on the object when not set
  // The height of the smallest control of the canvas in canvas units (0: no floor).
  float smallestControl = 0.0f;

  // Screen pixels of the smallest comfortable tap target on this screen.
  static float MinTargetPixels();
  // Chooses the scaler's match and floor for the screen now.
  void Apply();

  void Awake() override;
  void OnDestroy() override;

 private:
  float sceneMatch_ = 0.0f;
  engine::EventToken sizeToken_ = 0;
};

}  // namespace Korvane
