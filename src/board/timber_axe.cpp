// The axe's tap.
#include "board/timber_axe.h"

#include "board/prop_sound.h"

// Every tap fires the same animator trigger and then the prop's sound, keeping no state between
// taps.
const int TimberAxe::tapTriggerId = engine::Animator::StringToHash("Tap Trigger");

void TimberAxe::Awake() { animator = FindAnimator(*this, "TimberAxe"); }

void TimberAxe::Tap() {
  Fire(animator, tapTriggerId);
  PropSound::PlayOn(*this);
}
