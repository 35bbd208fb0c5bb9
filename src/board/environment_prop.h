// EnvironmentProp: a scenery prop that reacts when the player taps it. The touch handler
// casts a ray from the main camera through the point where a finger was lifted,
// kTapRayLength long, against physics layer Layers::Props only, and calls Tap() on the prop
// component of the object it hit (EnvironmentProp::On).
#pragma once

namespace engine {
class Animator;
class Component;
class GameObject;
}  // namespace engine

class EnvironmentProp {
 public:
  static constexpr float kTapRayLength = 200.0f;

  virtual ~EnvironmentProp() = default;
  virtual void Tap() = 0;

  // The prop component on `object` (the object of the collider hit); null if none.
  static EnvironmentProp* On(engine::GameObject* object);

 protected:
  // The animator on the prop's own object, looked up on creation; a missing one is
  // logged once and the prop's triggers then animate nothing.
  static engine::Animator* FindAnimator(const engine::Component& prop, const char* module);
  static void Fire(engine::Animator* animator, int triggerId);
  // Game time now (seconds since start): every prop cooldown counts in it.
  static float Now();
};
