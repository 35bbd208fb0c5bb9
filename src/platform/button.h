// A UI button: raises onClick when clicked (press and release over it) or sent a
// submit event, while it is interactable.
//
// Interactable means its own flag and every canvas group above it allowing
// interaction. With the ColorTint transition its target graphic is tinted by the state:
// pressed while the press lasts, disabled while not interactable.
#pragma once

#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui_events.h"

namespace engine {

class Graphic;

class Button final : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public ISubmitHandler,
                     public IPressable {
 public:
  enum class Transition { None = 0, ColorTint = 1 };
  struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // The graphic the transition tints; the object's own graphic when not set on Awake.
  Ref<Graphic> targetGraphic;
  Event<> onClick;

  bool IsInteractable() const;
  bool IsPressable() const override { return interactable; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Press();
  void ApplyTint();
  bool pressed_ = false;
};

}  // namespace engine
