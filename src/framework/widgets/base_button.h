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

#include "framework/tween/tween_case.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui_events.h"

namespace engine {
class Animator;
class CanvasGroup;
class Graphic;
}  // namespace engine

namespace Korvane {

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
  // Optional animation controller (animator mode).
  engine::Animator* animator = nullptr;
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
  bool EnableAnimator() const;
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

}  // namespace Korvane
