// KeyController: turning, pulsing and the pickup.
#include "board/key_controller.h"

#include "board/level_pool_handler.h"
#include "framework/tween/tween_extensions.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/physics.h"
#include "platform/time.h"

namespace TE = Korvane::TweenExtensions;
using Korvane::Ease;

// Spins and pulses the key each frame and runs its timed pickup. animationRunning links the parts:
// OnEnable holds the pulse back for half a second, Update sets the flag when a pulse starts, and
// the last tween clears it for the next one.
void KeyController::OnEnable() {
  if (meshRenderer != nullptr) meshRenderer->SetEnabled(true);
  animationRunning = true;
  Korvane::Tween::DelayedCall(0.5f, gameObject(), [this] { animationRunning = false; });
  if (keyCollider != nullptr) keyCollider->SetEnabled(true);
}

// The turn comes before the early return so that it goes on during a pulse. One pulse takes two
// seconds, one up to 1.1 and one down to 0.9.
void KeyController::Update() {
  transform()->Rotate(engine::Vector3(0.0f, kTurnSpeed * engine::Time::deltaTime(), 0.0f), engine::Space::World);
  if (animationRunning) return;
  animationRunning = true;
  engine::Transform* t = transform();
  TE::DOScale(t, 1.1f, 1.0f)->SetEasing(Ease::Type::SineInOut)->OnComplete([this, t] {
    TE::DOScale(t, 0.9f, 1.0f)->SetEasing(Ease::Type::SineInOut)->OnComplete([this] { animationRunning = false; });
  });
}

engine::Routine KeyController::PickUp() {
  // Keep what is needed: the routine runs on the car, and the key may be renewed.
  engine::Ref<KeyController> self(this);
  // Switched off before the wait, so the hidden key cannot be touched again while its particles
  // play.
  if (keyCollider != nullptr) keyCollider->SetEnabled(false);
  if (meshRenderer != nullptr) meshRenderer->SetEnabled(false);
  if (particle != nullptr) particle->Play(true);
  co_await engine::Seconds(1.0f);
  // The key may have been destroyed during the wait, so no member may be used before this check.
  if (!self) co_return;
  if (meshRenderer != nullptr) meshRenderer->SetEnabled(true);
  gameObject()->SetActive(false);
  // Returns every key of the pool, not just this one.
  LevelPoolHandler::ReturnKeysToPool();
}
