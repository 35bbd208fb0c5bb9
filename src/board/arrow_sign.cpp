// The arrow sign's tap steps and idle wiggles.
#include "board/arrow_sign.h"

#include "board/prop_sound.h"
#include "platform/random.h"

// Tap walks arrowState through a four-step cycle while Update rolls for idle wiggles, each on its
// own timer, so taps never delay the idle check. Awake starts both timers at the current time, so
// a tap in the first 2 s is ignored.
void ArrowSign::Awake() {
  animator = FindAnimator(*this, "ArrowSign");
  arrowState = 0;
  lastTime = lastTimeBottomArrows = Now();
}

void ArrowSign::Tap() {
  const float cooldown = arrowState == 0 || arrowState == 3 ? 2.0f : 1.0f;
  const float now = Now();
  if (now - lastTime < cooldown) return;
  lastTime = now;
  const int steps[4] = {topArrowFirstTriggerId, topArrowSecondTriggerId, topArrowThirdTriggerId,
                        topArrowFourthTriggerId};
  // For example -1 gives -1 + 4 = 3, and 5 gives 1.
  const int step = (arrowState % 4 + 4) % 4;  // a state set from outside stays a valid step
  Fire(animator, steps[step]);
  PropSound::PlayOn(*this);
  arrowState = (step + 1) % 4;
}

void ArrowSign::Update() {
  const float now = Now();
  if (now - lastTimeBottomArrows < kIdleCheckSeconds) return;
  lastTimeBottomArrows = now;
  // Half the checks end here, after the timer was reset, so the next chance is 30 s away.
  if (engine::Random::value() > 0.5f) return;
  Fire(animator, engine::Random::value() <= 0.5f ? middleArrowTriggerId : bottomArrowTriggerId);
}
