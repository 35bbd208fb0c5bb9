// The axe's tap.
#include "board/timber_axe.h"

const int TimberAxe::tapTriggerId = engine::Animator::StringToHash("Tap Trigger");

void TimberAxe::Awake() { animator = FindAnimator(*this, "TimberAxe"); }

void TimberAxe::Tap() { Fire(animator, tapTriggerId); }
