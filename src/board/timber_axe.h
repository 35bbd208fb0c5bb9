// TimberAxe: an axe in a log that wobbles at every tap, without a cooldown. Any prop
// that only plays one animation per tap (a tree that sways, a van that honks) is one.
#pragma once

#include "board/environment_prop.h"
#include "platform/animator.h"
#include "platform/game_object.h"

class TimberAxe final : public engine::Behaviour, public EnvironmentProp {
 public:
  static const int tapTriggerId;  // "Tap Trigger"

  engine::Animator* animator = nullptr;

  void Tap() override;
  void Awake() override;
};
