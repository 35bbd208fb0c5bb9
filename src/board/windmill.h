// Windmill: a rotor that turns about its z axis at the current wind speed (degrees per
// second). The wind changes to a random speed every 10 to 20 s; a tap swings it to the
// tap speed, which holds for 5 to 10 s. Each change eases from the current speed to the
// new one over 1 s (SineInOut); a change that arrives while another runs takes over from
// wherever the running one got to.
#pragma once

#include "board/environment_prop.h"
#include "platform/game_object.h"
#include "platform/routine.h"
#include "platform/transform.h"

class Windmill final : public engine::Behaviour, public EnvironmentProp {
 public:
  static constexpr float kChangeSeconds = 1.0f;

  // Set by the template builder (tuning values).
  engine::Transform* rotatorTransform = nullptr;  // the turning part
  float minWindSpeed = 30.0f;   // degrees per second
  float maxWindSpeed = 90.0f;
  float tapWingSpeeed = 400.0f;

  float targetWindSpeed = 0.0f;
  float currentWindSpeed = 0.0f;
  bool isWindSpeedChanging = false;
  bool hasToKillChange = false;
  float lastTimeWindChanged = 0.0f;  // game time
  float windChangeDelay = 0.0f;      // seconds until the next change of the wind

  void Tap() override;
  // Moves to targetWindSpeed: at once when no change runs, else the running change is
  // abandoned and a new one begins on the next frame.
  void ChangeSpeed();
  // Begins a change from the current to the target speed (a frame routine on this object).
  void ChangeWindSpeed();

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::Routine WindSpeedChange(float from, float to);
  engine::RoutineHandle changeRoutine;
};
