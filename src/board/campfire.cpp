// The campfire's on/off switch with its relight lock.
#include "board/campfire.h"

#include "board/prop_sound.h"
#include "framework/tween/tween.h"
#include "platform/object.h"

void Campfire::Awake() {
  isOn = true;
  canChange = true;
}

void Campfire::Tap() {
  if (!canChange) return;
  PropSound::PlayOn(*this);
  if (isOn) {
    isOn = false;
    canChange = false;
    if (fireParticle != nullptr) fireParticle->Stop();
    // The fire may be gone before the lock ends (environment changed): nothing to unlock.
    Korvane::Tween::DelayedCall(kRelightLockSeconds, [self = engine::Ref<Campfire>(this)] {
      if (Campfire* fire = self.get()) fire->canChange = true;
    });
  } else {
    if (fireParticle != nullptr) fireParticle->Play();
    isOn = true;
  }
}
