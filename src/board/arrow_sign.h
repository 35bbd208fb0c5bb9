// ArrowSign: a signpost with three arrows. A tap turns the top arrow one step further
// (four steps, then round again), with a cooldown of 2 s before the first and after the
// last step and 1 s between the others; every 30 s it may wiggle a lower arrow by itself.
#pragma once

#include "board/environment_prop.h"
#include "platform/animator.h"
#include "platform/game_object.h"

class ArrowSign final : public engine::Behaviour, public EnvironmentProp {
 public:
  static constexpr float kIdleCheckSeconds = 30.0f;

  int bottomArrowTriggerId = engine::Animator::StringToHash("Bottom Arrow Trigger");
  int middleArrowTriggerId = engine::Animator::StringToHash("Middle Arrow Trigger");
  int topArrowFirstTriggerId = engine::Animator::StringToHash("Top Arrow First Trigger");
  int topArrowSecondTriggerId = engine::Animator::StringToHash("Top Arrow Second Trigger");
  int topArrowThirdTriggerId = engine::Animator::StringToHash("Top Arrow Third Trigger");
  int topArrowFourthTriggerId = engine::Animator::StringToHash("Top Arrow Fourth Trigger");
  int arrowState = 0;  // the top-arrow step the next tap plays, 0 to 3
  engine::Animator* animator = nullptr;
  float lastTime = 0.0f;              // game time of the last accepted tap (or creation)
  float lastTimeBottomArrows = 0.0f;  // game time of the last idle check

  void Tap() override;
  void Awake() override;
  void Update() override;
};
