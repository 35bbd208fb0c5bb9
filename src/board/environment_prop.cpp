// Lookup of tapped props and the helpers every prop shares.
#include "board/environment_prop.h"

#include <string>

#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"

// Gives tappable props their shared steps: On finds the prop component of a hit object, and
// FindAnimator and Fire let a derived prop start an animation by trigger id.
EnvironmentProp* EnvironmentProp::On(engine::GameObject* object) {
  if (object == nullptr) return nullptr;
  return object->GetComponent<EnvironmentProp>();
}

engine::Animator* EnvironmentProp::FindAnimator(const engine::Component& prop, const char* module) {
  engine::Animator* animator = prop.GetComponent<engine::Animator>();
  // Only logs: the null is still returned, and Fire accepts it, so a prop can call Fire without a
  // check of its own.
  if (animator == nullptr)
    engine::Log::Error(std::string("[") + module + "]: no Animator on \"" + prop.name() + "\"; its taps animate nothing");
  return animator;
}

void EnvironmentProp::Fire(engine::Animator* animator, int triggerId) {
  if (animator != nullptr) animator->SetTrigger(triggerId);
}

float EnvironmentProp::Now() { return engine::Time::time(); }
