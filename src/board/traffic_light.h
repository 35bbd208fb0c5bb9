// TrafficLight: a traffic light that spins round when tapped (at most once per 2 s).
// By itself, every 5 s one lamp may flicker off for 1 s, and every 10 s the light may
// give a slight turn (never within 2 s of a tap).
#pragma once

#include "board/environment_prop.h"
#include "framework/tween/tween_case.h"
#include "platform/animator.h"
#include "platform/game_object.h"

class TrafficLight final : public engine::Behaviour, public EnvironmentProp {
 public:
  static constexpr float kTapCooldownSeconds = 2.0f;
  static constexpr float kFlickerCheckSeconds = 5.0f;
  static constexpr float kFlickerSeconds = 1.0f;
  static constexpr float kSlightRotationCheckSeconds = 10.0f;

  int slightRotationTriggerId = engine::Animator::StringToHash("Slight Rotation Trigger");
  int tapRotationTriggerId = engine::Animator::StringToHash("Tap Rotation Trigger");
  // The lit and the unlit look of each lamp; set by the template builder.
  engine::GameObject* topColoredLight = nullptr;
  engine::GameObject* middleColoredLight = nullptr;
  engine::GameObject* bottomColoredLight = nullptr;
  engine::GameObject* topGrayLight = nullptr;
  engine::GameObject* middleGrayLight = nullptr;
  engine::GameObject* bottomGrayLight = nullptr;
  float lastTimeLightFlicked = 0.0f;  // game time of the last flicker check
  float lastTimeSlightRotation = 0.0f;
  float lastTimeTap = 0.0f;
  Korvane::TweenHandle lightsFlickers;  // the running relight (a delayed call)
  engine::Animator* animator = nullptr;

  void Tap() override;
  void Awake() override;
  void Update() override;

 private:
  void FlickerLamp();
  void SlightRotation();
  // The lamp that is off while lightsFlickers runs.
  engine::Ref<engine::GameObject> flickerColored;
  engine::Ref<engine::GameObject> flickerGray;
};
