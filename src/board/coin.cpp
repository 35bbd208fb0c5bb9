// Coin: falling, landing, the pull to the gather point and the count.
#include "board/coin.h"

#include "board/board_context.h"
#include "board/layers.h"
#include "framework/tween/tween.h"
#include "framework/tween/tween_extensions.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "sound/game_audio_controller.h"

namespace TE = Korvane::TweenExtensions;

// References assigned beforehand are kept and only gaps are looked up. Either may still be null,
// so the other methods check before use.
void Coin::Awake() {
  if (rigidbody == nullptr) rigidbody = GetComponent<engine::Rigidbody>();
  if (constantForce == nullptr) constantForce = GetComponent<engine::ConstantForce>();
}

// Full reset for a new fall, so one object can be used again. counted_ and fallTime_ are cleared
// here and not in Disable, so Counted() stays true on a finished coin until its next Init.
void Coin::Init(const engine::Vector3& initialVelocity, const engine::Vector3& position,
                const engine::Quaternion& rotation) {
  transform()->SetPositionAndRotation(position, rotation);
  transform()->SetLocalScale(engine::vec3::one);
  gameObject()->SetActive(true);
  forceEnabled = false;
  collided = false;
  triggerable = false;
  counted_ = false;
  timeAlive = 0.0f;
  fallTime_ = 0.0f;
  if (rigidbody != nullptr) {
    rigidbody->SetVelocity(initialVelocity);
    rigidbody->SetAngularVelocity(engine::vec3::zero);
  }
  if (constantForce != nullptr) constantForce->SetForce(engine::vec3::zero);
}

void Coin::Disable() {
  forceEnabled = false;
  collided = false;
  triggerable = false;
  timeAlive = 0.0f;
  if (constantForce != nullptr) constantForce->SetForce(engine::vec3::zero);
  transform()->SetLocalScale(engine::vec3::one);
}

// With no target up, the coin's own position leaves no direction to pull in; the time limit in
// FixedUpdate then still gets the coin counted.
engine::Vector3 Coin::GatherPoint() const {
  return BoardContext::Current().CoinTarget().value_or(transform()->position());
}

// The coin may have been counted during the delay after landing, for instance by dropping below
// kLostBelow.
void Coin::StartPull() {
  if (counted_) return;
  if (constantForce != nullptr)
    constantForce->SetForce(engine::Normalized(GatherPoint() - transform()->position()) * 20.0f);
  forceEnabled = true;
  // Opened only now, so brushing the gather point while still falling does not count the coin.
  triggerable = true;
  timeAlive = 0.0f;
}

void Coin::OnCollisionEnter(const engine::Collision& collision) {
  if (collided || counted_ || !collision.collider->CompareTag(Tags::Floor)) return;
  collided = true;
  GameAudioController::PlayFinalCoinCollect(0.75f);
  GameAudioController::VibrateShort();
  // A weak handle, since the coin may be destroyed before the delay ends.
  engine::Ref<Coin> self(this);
  Korvane::Tween::DelayedCall(kPullDelay, [self] {
    if (Coin* coin = self.get()) coin->StartPull();
  });
}

void Coin::FixedUpdate() {
  if (counted_) return;
  const float dt = engine::Time::fixedDeltaTime();
  fallTime_ += dt;
  if (forceEnabled) {
    // The force grows with this time: 20 at the start, 35 after 1 s, 50 at the 2 s limit.
    timeAlive += dt;
    if (constantForce != nullptr)
      constantForce->SetForce(engine::Normalized(GatherPoint() - transform()->position()) * (20.0f + 15.0f * timeAlive));
    if (timeAlive > kMaxPullTime) {
      triggerable = false;
      forceEnabled = false;
      Collect();
    }
    // A coin being pulled skips the fall checks below.
    return;
  }
  // A coin resting on another coin or falling past the floor would never be counted.
  if ((!collided && fallTime_ > kMaxFallTime) || transform()->position().y < kLostBelow) Collect();
}

void Coin::OnTriggerEnter(engine::Collider* other) {
  if (!triggerable || counted_ || !other->CompareTag(Tags::CoinsGatherPoint)) return;
  Collect();
}

void Coin::Collect() {
  if (counted_) return;
  // Set before the tween starts, so a trigger hit during the 0.15 s shrink cannot count the coin
  // twice.
  counted_ = true;
  forceEnabled = false;
  triggerable = false;
  if (constantForce != nullptr) constantForce->SetForce(engine::vec3::zero);
  engine::Ref<Coin> self(this);
  TE::DOScale(transform(), 0.0f, 0.15f)->SetEasing(Korvane::Ease::Type::QuadIn)->OnComplete([self] {
    Coin* coin = self.get();
    // A coin destroyed while shrinking raises no CoinArrived.
    if (coin == nullptr) return;
    coin->gameObject()->SetActive(false);
    // Disable restores full scale, so it runs a frame after the object was deactivated.
    Korvane::Tween::NextFrame([self] {
      if (Coin* c = self.get()) c->Disable();
    });
    BoardContext::Current().CoinArrived.Invoke();
    GameAudioController::VibrateShort();
  });
}
