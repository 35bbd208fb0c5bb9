// BuildingSign: a sign on a building that falls down at the first tap and stays down for
// the life of its object.
#pragma once

#include "board/environment_prop.h"
#include "platform/animator.h"
#include "platform/game_object.h"

class BuildingSign final : public engine::Behaviour, public EnvironmentProp {
 public:
  int hasFallenTriggerId = engine::Animator::StringToHash("Has Fallen Trigger");
  engine::Animator* animator = nullptr;
  bool hasFallen = false;

  void Tap() override;
  void Awake() override;
};
