// OffScreenSlide: a control that slides between its place on the screen and a place
// wholly off the screen past the side it is anchored to (framework/widgets/off_screen.h).
// While hidden it is put off the screen again whenever that place moves (a turned phone,
// a resized window, other safe-area insets), so no screen leaves a sliver of it in sight.
#pragma once

#include "framework/tween/ease.h"
#include "framework/tween/tween_case.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {
class RectTransform;
}

namespace Korvane {

class OffScreenSlide final : public engine::Behaviour {
 public:
  engine::Vector2 shownPlace{0.0f, 0.0f};  // the anchored position on the screen
  bool startShown = false;                 // where Awake puts it

  // Slides to the shown place or off the screen over `duration` seconds (at once for 0).
  void Slide(bool shown, float duration, Ease::Type easing = Ease::Type::QuadOut);
  // A new shown place, slid to (or, while hidden, the hidden place beside it).
  void MoveTo(engine::Vector2 shown, bool isShown, float duration, Ease::Type easing);
  bool IsShown() const { return shown_; }
  // Where it lies hidden on the screen of now.
  engine::Vector2 HiddenPlace() const;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::RectTransform* rect_ = nullptr;
  bool shown_ = false;
  TweenHandle tween_;
  engine::EventToken sizeToken_ = 0;
};

}  // namespace Korvane
