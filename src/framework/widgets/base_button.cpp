// The press animation of BaseButton.
#include "framework/widgets/base_button.h"

#include "framework/tween/tween.h"
#include "framework/tween/tween_extensions.h"
#include "platform/animator.h"
#include "platform/canvas_group.h"
#include "platform/graphic.h"
#include "platform/log.h"

namespace Korvane {

namespace {

constexpr float kPressedScale = 0.9f;
constexpr float kPressDuration = 0.04f;
constexpr float kAnimatorClickDelay = 0.075f;

}  // namespace

// The multiplication binds before the XOR, which mixes in the generation so that ids sharing an
// index but not a generation hash differently.
int BaseButton::ObjectHash(const engine::GameObject* object) {
  if (object == nullptr) return 0;
  const engine::ObjectId id = object->id();
  return static_cast<int>(id.index * 2654435761u ^ id.generation);
}

// The names are hashed once, and only in animator mode. Set the mode and trigger names before
// Awake; later changes leave the stored ids as they were.
void BaseButton::Awake() {
  if (animationType != AnimationType::Animator) return;
  pointerDownTriggerParameter = engine::Animator::StringToHash(pointerDownTrigger);
  pointerUpTriggerParameter = engine::Animator::StringToHash(pointerUpTrigger);
}

// Assigning interactable directly changes the behaviour but not the look; this setter also
// refreshes the colours.
void BaseButton::SetInteractable(bool value) {
  interactable = value;
  OnInteractableChange();
}

void BaseButton::OnInteractableChange() {
  if (graphic != nullptr) graphic->SetColor(interactable ? normalColor : disabledColor);
  if (canvasGroup != nullptr) canvasGroup->SetAlpha(interactable ? 1.0f : disabledColor.a);
}

void BaseButton::SetEnableAnimator(bool value) {
  if (animator != nullptr) animator->SetEnabled(value);
  engine::Log::Info(std::string("Enable property: ") + (value ? "True" : "False"));
}

bool BaseButton::EnableAnimator() const { return animator != nullptr && animator->enabled(); }

// Called before a new animation is assigned to tween, so that two cases never scale the graphic at
// once through this handle.
void BaseButton::CompleteRunning() {
  if (tween.IsActive()) tween.Complete();
}

void BaseButton::SetTrigger(int id, const std::string& name) {
  if (animator != nullptr) animator->SetTrigger(id);
  else engine::Log::Warning("[BaseButton]: \"" + transform()->Path() + "\" has no animator for the trigger " + name);
}

void BaseButton::OnPointerDown(engine::PointerEventData& eventData) {
  lastPointerDownObjectHash = ObjectHash(eventData.pointerCurrentRaycast.gameObject);
  CompleteRunning();
  // Checked after CompleteRunning, so a button disabled in the middle of an animation still has it
  // finished.
  if (!interactable) return;
  if (animationType == AnimationType::Animator) {
    SetTrigger(pointerDownTriggerParameter, pointerDownTrigger);
    return;
  }
  if (graphic == nullptr) return;
  tween = TweenExtensions::DOScale(graphic->transform(), kPressedScale, kPressDuration, true)
              ->SetEasing(Ease::Type::QuadOut);
}

void BaseButton::OnPointerUp(engine::PointerEventData& eventData) {
  const engine::GameObject* over = eventData.pointerCurrentRaycast.gameObject;
  // Null is tested separately because its hash is 0: a press and release over nothing would
  // otherwise compare equal and count as a click. The flag must be set before OnClick, which may
  // run the callback immediately.
  isClickCanceled = over == nullptr || ObjectHash(over) != lastPointerDownObjectHash;
  OnClick();
}

// OnPointerUp calls this without a callback, so the base version only animates. A derived button
// overrides it and passes its own action down.
void BaseButton::OnClick(ClickCallback callback) {
  CompleteRunning();
  if (!interactable) return;
  // The delayed call outlives a destroyed button; the reference notices.
  auto finish = [self = engine::Ref<BaseButton>(this), callback = std::move(callback)] {
    // The cancel flag is read when the animation ends, not when finish is created.
    const BaseButton* button = self.get();
    if (button != nullptr && !button->isClickCanceled && callback) callback();
  };
  if (animationType == AnimationType::Animator) {
    SetTrigger(pointerUpTriggerParameter, pointerUpTrigger);
    tween = Tween::DelayedCall(kAnimatorClickDelay, std::move(finish));
    return;
  }
  // With nothing to scale there is no animation to wait for, so the click completes within this
  // call.
  if (graphic == nullptr) {
    finish();
    return;
  }
  tween = TweenExtensions::DOScale(graphic->transform(), 1.0f, kPressDuration, true)
              ->SetEasing(Ease::Type::QuadIn)
              ->OnComplete(std::move(finish));
}

}  // namespace Korvane
