// The windmill's rotor and its wind changes.
#include "board/windmill.h"

#include "board/prop_sound.h"
#include "framework/tween/ease.h"
#include "framework/tween/tween.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/time.h"

void Windmill::Start() {
  targetWindSpeed = engine::Random::Range(minWindSpeed, maxWindSpeed);
  currentWindSpeed = 0.0f;
  lastTimeWindChanged = Now();
  windChangeDelay = engine::Random::Range(10.0f, 20.0f);
  isWindSpeedChanging = false;
  hasToKillChange = false;
  ChangeWindSpeed();
}

void Windmill::Update() {
  if (rotatorTransform != nullptr)
    rotatorTransform->SetEulerAngles(rotatorTransform->eulerAngles() +
                                     engine::Vector3(0.0f, 0.0f, currentWindSpeed * engine::Time::deltaTime()));
  const float now = Now();
  if (now - lastTimeWindChanged < windChangeDelay) return;
  lastTimeWindChanged = now;
  targetWindSpeed = engine::Random::Range(minWindSpeed, maxWindSpeed);
  windChangeDelay = engine::Random::Range(10.0f, 20.0f);
  ChangeSpeed();
}

void Windmill::Tap() {
  targetWindSpeed = tapWingSpeeed;
  lastTimeWindChanged = Now();
  windChangeDelay = engine::Random::Range(5.0f, 10.0f);
  ChangeSpeed();
  PropSound::PlayOn(*this);
}

void Windmill::ChangeSpeed() {
  if (!isWindSpeedChanging) {
    ChangeWindSpeed();
    return;
  }
  hasToKillChange = true;
  Korvane::Tween::NextFrame([self = engine::Ref<Windmill>(this)] {
    Windmill* windmill = self.get();
    if (windmill == nullptr) return;
    // The running change normally saw the flag on its step this frame and ended. When the
    // request came before that step (from input, ahead of the frame's routines) it has
    // not: it ends here, without writing, so two changes never run at once.
    if (windmill->changeRoutine.IsRunning()) {
      windmill->StopRoutine(windmill->changeRoutine);
      windmill->isWindSpeedChanging = false;
    }
    windmill->hasToKillChange = false;
    windmill->ChangeWindSpeed();
  });
}

void Windmill::ChangeWindSpeed() {
  // Marked at once, not at the routine's first step, so a second request in this frame
  // hands over instead of starting a second change.
  isWindSpeedChanging = true;
  changeRoutine = StartRoutine(WindSpeedChange(currentWindSpeed, targetWindSpeed));
}

engine::Routine Windmill::WindSpeedChange(float from, float to) {
  const Korvane::Ease::EaseFunction& ease = Korvane::Ease::GetFunction(Korvane::Ease::Type::SineInOut);
  // From this frame: the routine's own first step is already a frame after the request.
  co_await engine::Over(
      kChangeSeconds,
      [&](float t) {
        if (hasToKillChange) return false;
        currentWindSpeed = from + ease(t / kChangeSeconds) * (to - from);
        return true;
      },
      engine::From::ThisFrame);
  if (!hasToKillChange) currentWindSpeed = to;
  isWindSpeedChanging = false;
}

// A change in progress ends with the component (deactivation stops its routine anyway).
void Windmill::OnDisable() {
  StopRoutine(changeRoutine);
  isWindSpeedChanging = false;
  hasToKillChange = false;
}
