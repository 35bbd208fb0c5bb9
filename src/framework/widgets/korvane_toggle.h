// KorvaneToggle: an on/off switch drawn by its own image, which shows one sprite for on
// and one for off and reports changes through onValueChange.
//
// With clickOnly false the event fires on every change of Value, by code or by click;
// with clickOnly true only after a click (setting Value from code changes the sprite
// silently).
#pragma once

#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/ui_events.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace Korvane {

// The editor-bindable event of a toggle, with the new value.
using KorvaneToggleEvent = engine::Event<bool>;

class KorvaneToggle final : public engine::Behaviour, public engine::IPointerClickHandler, public engine::IPressable {
 public:
  bool value = false;
  bool interactable = true;
  const engine::Sprite* trueSprite = nullptr;
  const engine::Sprite* falseSprite = nullptr;
  bool clickOnly = false;
  KorvaneToggleEvent onValueChange;
  // The image of this object, found on creation.
  engine::Image* image = nullptr;

  bool Value() const { return value; }
  void SetValue(bool newValue);
  bool Interactable() const { return interactable; }
  void SetInteractable(bool newValue) { interactable = newValue; }

  void OnPointerClick(engine::PointerEventData& eventData) override;
  bool IsPressable() const override { return interactable; }

  void Awake() override;

 private:
  void ShowSprite();
};

}  // namespace Korvane
