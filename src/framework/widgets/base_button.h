// BaseButton: the press animation shared by the framework's buttons. A press shrinks
// the graphic to 0.9 and the release brings it back to 1 (tween mode, unscaled time), or
// fires animation triggers (animator mode); the click callback runs after the release
// animation, and only when the pointer was released over the object it was pressed on.
//
//   pointer down: remember the object under the press; complete a running animation;
//                 when interactable, scale to 0.9 in 0.04 s (QuadOut) or set
//                 pointerDownTrigger;
//   pointer up:   isClickCanceled = nothing under the pointer, or another object;
//                 then OnClick();
//   OnClick(cb):  complete a running animation; when interactable, scale to 1 in 0.04 s
//                 (QuadIn) or set pointerUpTrigger and wait 0.075 s (game time); then
//                 cb unless isClickCanceled (read when the animation ends).
// The interactable state tints the graphic (normalColor / disabledColor) and sets the
// optional canvas group's alpha (1 / disabledColor's alpha) when it is set.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/tween/tween_case.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui_events.h"

namespace engine {
class CanvasGroup;
class Graphic;
}  // namespace engine

namespace Korvane {

// The animation controller a button sets its triggers on. Bind() takes any component
// type with SetTrigger(int), enabled() and SetEnabled(bool); its static
// StringToHash(std::string_view) names the triggers when it has one (else ButtonTriggerId).
struct ButtonAnimator {
  std::function<void(int)> setTrigger;
  std::function<void(bool)> setEnabled;
  std::function<int(std::string_view)> toId;

  explicit operator bool() const { return static_cast<bool>(setTrigger); }

  template <class A>
  static ButtonAnimator Bind(A* animator);
};

// FNV-1a of the trigger name, as a signed 32-bit id.
int ButtonTriggerId(std::string_view name);

class BaseButton : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPressable {
 public:
  enum class AnimationType { Tween = 0, Animator = 1 };
  using ClickCallback = std::function<void()>;

  bool interactable = true;
  engine::Color normalColor = engine::Color::White();
  engine::Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  // The graphic that is tinted and scaled.
  engine::Graphic* graphic = nullptr;
  // Optional group whose alpha follows the state.
  engine::CanvasGroup* canvasGroup = nullptr;
  AnimationType animationType = AnimationType::Tween;
  ButtonAnimator animator;
  std::string pointerDownTrigger = "PointerDown";
  std::string pointerUpTrigger = "PointerUp";
  int pointerDownTriggerParameter = 0;
  int pointerUpTriggerParameter = 0;
  // The running press animation (or the animator mode's delayed call).
  TweenHandle tween;
  bool isClickCanceled = false;
  int lastPointerDownObjectHash = 0;

  bool Interactable() const { return interactable; }
  void SetInteractable(bool value);
  // Enables or disables the animation controller, and logs "Enable property: " + value.
  void SetEnableAnimator(bool value);
  virtual void OnInteractableChange();
  virtual void OnClick(ClickCallback callback = nullptr);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  bool IsPressable() const override { return interactable; }

  void Awake() override;

  // The hash a press remembers for an object (0 for none).
  static int ObjectHash(const engine::GameObject* object);

 protected:
  BaseButton() = default;

 private:
  void CompleteRunning();
  void SetTrigger(int id, const std::string& name);
};

template <class A>
ButtonAnimator ButtonAnimator::Bind(A* animator) {
  ButtonAnimator bound;
  if (animator == nullptr) return bound;
  engine::Ref<A> ref(animator);
  bound.setTrigger = [ref](int id) {
    if (A* a = ref.get()) a->SetTrigger(id);
  };
  bound.setEnabled = [ref](bool enabled) {
    if (A* a = ref.get()) a->SetEnabled(enabled);
  };
  if constexpr (requires(std::string_view s) { A::StringToHash(s); })
    bound.toId = [](std::string_view name) { return static_cast<int>(A::StringToHash(name)); };
  return bound;
}

}  // namespace Korvane
