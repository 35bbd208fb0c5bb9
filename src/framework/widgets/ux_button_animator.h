// UXButtonAnimator: the UX button whose press plays animation triggers (it starts in
// animator mode; a scene may still switch it to the tween animation).
#pragma once

#include "framework/widgets/ux_button.h"

namespace Korvane {

class UXButtonAnimator final : public UXButtonBase {
 public:
  UXButtonAnimator() : UXButtonBase(AnimationType::Animator) {}
};

}  // namespace Korvane
