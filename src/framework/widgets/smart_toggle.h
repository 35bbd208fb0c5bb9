// SmartToggle: a sliding switch. Its knob sits at +offsetValue (on) or -offsetValue (off)
// on the track, offsetValue = (track width - knob width) / 2; the texts beside it, the
// knob and an optional icon take the colours of the state.
//
// SetState animates the knob over 0.1 s (unscaled, CubicOut) and recolours when the
// slide ends; while a slide runs (isBusy) a call with the same state is ignored, one
// with the other state proceeds. When idle, SetState with the current state slides to
// the same place again and raises OnStateChanged again. SetStateImmediately acts only on
// a change. A pointer release on the switch toggles it.
#pragma once

#include <functional>

#include "framework/tween/tween_case.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui_events.h"

namespace engine {
class Graphic;
class RectTransform;
class Text;
}  // namespace engine

namespace Korvane {

class SmartToggle final : public engine::Behaviour,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPressable {
 public:
  // The delegate type of OnStateChanged: receives the new state.
  using ToggleEvents = std::function<void(bool)>;

  bool defaultState = false;
  engine::RectTransform* movableElement = nullptr;  // the knob
  engine::Graphic* movableElementGraphic = nullptr; // the knob's graphic, found by Init
  engine::Text* enableText = nullptr;
  engine::Text* disableText = nullptr;
  engine::Color activeOnTextColor = engine::Color::White();
  engine::Color activeOffTextColor = engine::Color::White();
  engine::Color disabledTextColor = engine::Color::Gray();
  engine::Graphic* icon = nullptr;  // optional
  engine::Event<bool> OnStateChanged;
  bool state = false;
  engine::RectTransform* rectTransform = nullptr;  // the track
  float offsetValue = 0.0f;
  bool isBusy = false;
  TweenHandle animationTweenCase;
  bool isInited = false;

  bool State() const { return state; }
  // Once (later calls do nothing): takes the state, finds the parts, places and colours.
  void Init(bool initialState);
  void SetStateImmediately(bool newState);
  void SetState(bool newState);
  void Toggle() { SetState(!state); }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  bool IsPressable() const override { return true; }

  void Awake() override;

 private:
  engine::Vector2 KnobPosition() const { return {state ? offsetValue : -offsetValue, 0.0f}; }
  void Recolour();
};

}  // namespace Korvane
