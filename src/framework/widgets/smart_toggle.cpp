// SmartToggle: states, knob slides and colours.
#include "framework/widgets/smart_toggle.h"

#include <string>

#include "framework/tween/tween_extensions.h"
#include "platform/graphic.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/text.h"

namespace Korvane {

namespace {

// Drives a two-state switch: the flag changes first, listeners are told, then the knob and colours
// follow. Init measures the knob's travel once, and later moves reuse it. An animated change
// recolours when its slide ends, while an immediate one cancels the slide and finishes within the
// call.
constexpr float kSlideDuration = 0.1f;

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

void SmartToggle::Awake() { Init(defaultState); }

void SmartToggle::Init(bool initialState) {
  // Code may call Init before Awake does; the first state given wins over the default.
  if (isInited) return;
  isInited = true;
  state = initialState;
  rectTransform = engine::RectTransform::Of(gameObject());
  if (movableElement == nullptr || rectTransform == nullptr) {
    engine::Log::Error("[SmartToggle]: \"" + transform()->Path() + "\" needs its track and knob rectangles");
    return;
  }
  movableElementGraphic = movableElement->GetComponent<engine::Graphic>();
  // A 100-wide track with a 40-wide knob gives 30, so the knob moves between -30 and 30.
  offsetValue = (rectTransform->size().x - movableElement->size().x) * 0.5f;
  movableElement->SetAnchoredPosition(KnobPosition());
  Recolour();
}

void SmartToggle::Recolour() {
  const engine::Color& mark = state ? activeOnTextColor : activeOffTextColor;
  if (enableText != nullptr) enableText->SetColor(state ? activeOnTextColor : disabledTextColor);
  if (disableText != nullptr) disableText->SetColor(state ? disabledTextColor : activeOffTextColor);
  if (icon != nullptr) icon->SetColor(mark);
  if (movableElementGraphic != nullptr) movableElementGraphic->SetColor(mark);
}

void SmartToggle::SetStateImmediately(bool newState) {
  if (newState == state) return;
  // A slide left running would pull the knob away from the place set below.
  animationTweenCase.Kill();
  isBusy = false;
  state = newState;
  OnStateChanged.Invoke(state);
  if (movableElement != nullptr) movableElement->SetAnchoredPosition(KnobPosition());
  Recolour();
}

void SmartToggle::SetState(bool newState) {
  engine::Log::Info(std::string("Toggle. Current state: ") + BoolText(state) + "  new state: " + BoolText(newState));
  if (isBusy && newState == state) return;
  isBusy = true;
  state = newState;
  // Listeners run before the slide starts, so they read the new state while the knob and colours
  // still show the old one.
  OnStateChanged.Invoke(state);
  if (movableElement == nullptr) {
    // Without a knob there is no slide to clear the flag, and later calls with the same state
    // would be ignored.
    isBusy = false;
    return;
  }
  const engine::Vector2 target = KnobPosition();
  animationTweenCase = TweenExtensions::DOAnchoredPosition(movableElement, engine::Vector3{target.x, target.y, 0.0f},
                                                           kSlideDuration, true)
                           ->SetEasing(Ease::Type::CubicOut)
                           ->OnComplete([self = engine::Ref<SmartToggle>(this)] {
                             // The switch may be destroyed before the slide ends; the reference
                             // then gives null and nothing is touched.
                             if (SmartToggle* toggle = self.get()) {
                               toggle->Recolour();
                               toggle->isBusy = false;
                             }
                           });
}

void SmartToggle::OnPointerDown(engine::PointerEventData& /*eventData*/) {}

void SmartToggle::OnPointerUp(engine::PointerEventData& /*eventData*/) { Toggle(); }

}  // namespace Korvane
