// UXButton: a BaseButton that raises onClick after its release animation, for a press
// released over the object it began on. UXButtonBase is what it shares with
// UXButtonAnimator (ux_button_animator.h).
#pragma once

#include "framework/widgets/base_button.h"
#include "platform/event.h"

namespace Korvane {

class UXButtonBase : public BaseButton {
 public:
  // The editor-bindable click event.
  engine::Event<> onClick;

  // Runs the base behaviour with a callback that raises onClick (the argument is not used).
  void OnClick(ClickCallback callback = nullptr) override;

 protected:
  explicit UXButtonBase(AnimationType defaultAnimation) { animationType = defaultAnimation; }
};

class UXButton final : public UXButtonBase {
 public:
  UXButton() : UXButtonBase(AnimationType::Tween) {}
};

}  // namespace Korvane
