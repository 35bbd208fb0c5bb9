// OffScreenSlide: the slide, and the hidden place kept off the screen.
#include "framework/widgets/off_screen_slide.h"

#include "framework/tween/tween_extensions.h"
#include "framework/widgets/off_screen.h"
#include "platform/application.h"
#include "platform/rect_transform.h"

namespace Korvane {

void OffScreenSlide::Awake() {
  rect_ = engine::RectTransform::Of(gameObject());
  Slide(startShown, 0.0f);
  // A slide out aimed at the old screen's edge stops; LateUpdate puts the control off the new one.
  sizeToken_ = engine::Screen::sizeChanged().Add([this] {
    if (!shown_) tween_.Kill();
  });
}

void OffScreenSlide::OnDestroy() { engine::Screen::sizeChanged().Remove(sizeToken_); }

engine::Vector2 OffScreenSlide::HiddenPlace() const {
  return rect_ != nullptr ? OffScreenPlace(rect_, shownPlace) : shownPlace;
}

void OffScreenSlide::Slide(bool shown, float duration, Ease::Type easing) {
  shown_ = shown;
  if (rect_ == nullptr) return;
  tween_.Kill();
  const engine::Vector2 target = shown ? shownPlace : HiddenPlace();
  if (duration <= 0.0f)
    rect_->SetAnchoredPosition(target);
  else
    tween_ = TweenExtensions::DOAnchoredPosition(rect_, engine::Vector3(target, 0.0f), duration)->SetEasing(easing);
}

void OffScreenSlide::MoveTo(engine::Vector2 shown, bool isShown, float duration, Ease::Type easing) {
  shownPlace = shown;
  Slide(isShown, duration, easing);
}

void OffScreenSlide::LateUpdate() {
  // The hidden place follows the screen, the canvas's scale and the parents' insets.
  if (shown_ || rect_ == nullptr || tween_.IsActive()) return;
  const engine::Vector2 hidden = HiddenPlace();
  if (engine::Distance(rect_->anchoredPosition(), hidden) > 0.01f) rect_->SetAnchoredPosition(hidden);
}

}  // namespace Korvane
