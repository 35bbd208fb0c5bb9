// Button clicks and its state tint.
#include "platform/button.h"

#include "platform/canvas_group.h"
#include "platform/graphic.h"

namespace engine {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyTint();
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::StateOf(gameObject()).interactable; }

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData& /*eventData*/) {
  pressed_ = true;
  ApplyTint();
}

void Button::OnPointerUp(PointerEventData& /*eventData*/) {
  pressed_ = false;
  ApplyTint();
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) { Press(); }
void Button::OnSubmit(BaseEventData& /*eventData*/) { Press(); }

// Interactable state can change through a flag or any group above, so the tint is
// brought up to date once per frame rather than on every such change.
void Button::LateUpdate() { ApplyTint(); }

void Button::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

void Button::ApplyTint() {
  Graphic* graphic = targetGraphic.get();
  if (graphic == nullptr || transition != Transition::ColorTint) return;
  if (!IsInteractable()) graphic->SetTint(colors.disabledColor);
  else if (pressed_) graphic->SetTint(colors.pressedColor);
  else graphic->SetTint(colors.normalColor);
}

}  // namespace engine
