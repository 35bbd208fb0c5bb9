// RouteSign: a road sign that a tap flips between "66" and "69", at most once per 2 s.
#pragma once

#include "board/environment_prop.h"
#include "platform/animator.h"
#include "platform/game_object.h"

class RouteSign final : public engine::Behaviour, public EnvironmentProp {
 public:
  static constexpr float kCooldownSeconds = 2.0f;

  int trigger66 = engine::Animator::StringToHash("66 Trigger");
  int trigger69 = engine::Animator::StringToHash("69 Trigger");
  bool is66 = true;
  engine::Animator* animator = nullptr;
  float lastTapTime = 0.0f;  // game time of the last accepted tap (or creation)

  void Tap() override;
  void Awake() override;
};
