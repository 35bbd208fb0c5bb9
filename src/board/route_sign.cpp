// The route sign's flip.
#include "board/route_sign.h"

#include "board/prop_sound.h"

// A tap fires the trigger for the number not showing and flips is66; creation also starts the 2 s
// cooldown.
void RouteSign::Awake() {
  animator = FindAnimator(*this, "RouteSign");
  is66 = true;
  lastTapTime = Now();
}

void RouteSign::Tap() {
  const float now = Now();
  if (now - lastTapTime < kCooldownSeconds) return;
  lastTapTime = now;
  Fire(animator, is66 ? trigger69 : trigger66);
  is66 = !is66;
  PropSound::PlayOn(*this);
}
