// The traffic light's spin, lamp flicker and slight turns.
#include "board/traffic_light.h"

#include "board/prop_sound.h"
#include "framework/tween/tween.h"
#include "platform/object.h"
#include "platform/random.h"

namespace {

// Runs three independent timers on game time: taps, lamp flickers and slight turns. Update polls
// the last two, and a tap also holds back the slight turn. A flicker swaps one lamp to its gray
// look and leaves a delayed call to swap it back.
void SetLit(engine::GameObject* colored, engine::GameObject* gray, bool lit) {
  if (colored != nullptr) colored->SetActive(lit);
  if (gray != nullptr) gray->SetActive(!lit);
}

}  // namespace

void TrafficLight::Awake() {
  animator = FindAnimator(*this, "TrafficLight");
  lastTimeSlightRotation = lastTimeLightFlicked = lastTimeTap = Now();
}

void TrafficLight::Tap() {
  const float now = Now();
  if (now - lastTimeTap < kTapCooldownSeconds) return;
  lastTimeTap = now;
  Fire(animator, tapRotationTriggerId);
  PropSound::PlayOn(*this);
}

void TrafficLight::Update() {
  FlickerLamp();
  SlightRotation();
}

void TrafficLight::FlickerLamp() {
  const float now = Now();
  if (now - lastTimeLightFlicked < kFlickerCheckSeconds) return;
  // Stamped before the coin toss, so a lost toss also waits the full 5 s.
  lastTimeLightFlicked = now;
  if (engine::Random::value() > 0.5f) return;
  // Top 0.34, middle about 0.44, bottom about 0.22.
  engine::GameObject* colored = nullptr;
  engine::GameObject* gray = nullptr;
  // The second draw is made only when the first fails, so the middle lamp gets 0.66 * 0.67, about
  // 0.44.
  if (engine::Random::value() > 0.66f) {
    colored = topColoredLight;
    gray = topGrayLight;
  } else if (engine::Random::value() > 0.33f) {
    colored = middleColoredLight;
    gray = middleGrayLight;
  } else {
    colored = bottomColoredLight;
    gray = bottomGrayLight;
  }
  SetLit(colored, gray, false);
  // One remembered pair is enough: the relight is due after 1 s, the next check after 5 s.
  flickerColored = colored;
  flickerGray = gray;
  // The light or its lamps may be gone by then (the environment changed): each is
  // touched only if it is still there.
  lightsFlickers = Korvane::Tween::DelayedCall(kFlickerSeconds, [self = engine::Ref<TrafficLight>(this)] {
    if (TrafficLight* light = self.get()) SetLit(light->flickerColored.get(), light->flickerGray.get(), true);
  });
}

void TrafficLight::SlightRotation() {
  const float now = Now();
  // Returning before the stamp means a turn held back by a tap is tried again once the 2 s pass,
  // not 10 s later.
  if (now - lastTimeSlightRotation < kSlightRotationCheckSeconds || now - lastTimeTap < kTapCooldownSeconds) return;
  lastTimeSlightRotation = now;
  if (engine::Random::value() <= 0.5f) Fire(animator, slightRotationTriggerId);
}
