// Coin: one coin of the reward rain. It falls, lands on the floor, is pulled to the win
// panel's coin icon with a growing force and is counted when it arrives, or at the
// latest two seconds after the pull began. A coin that never lands is counted once it
// has fallen for a few seconds or dropped below the board, so every rain ends.
#pragma once

#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {
class ConstantForce;
class Rigidbody;
struct Collision;
class Collider;
}  // namespace engine

class Coin final : public engine::Behaviour {
 public:
  static constexpr float kPullDelay = 0.7f;       // seconds on the floor before the pull
  static constexpr float kMaxPullTime = 2.0f;     // counted at the latest after this pull
  static constexpr float kMaxFallTime = 5.0f;     // counted after this without landing
  static constexpr float kLostBelow = -10.0f;     // counted when it falls below this height

  engine::Rigidbody* rigidbody = nullptr;
  engine::ConstantForce* constantForce = nullptr;
  bool forceEnabled = false;
  bool collided = false;
  bool triggerable = false;
  float timeAlive = 0.0f;  // seconds since the pull started

  void Init(const engine::Vector3& initialVelocity, const engine::Vector3& position, const engine::Quaternion& rotation);
  void Disable();
  // Whether this coin has been counted since its Init.
  bool Counted() const { return counted_; }

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  void StartPull();
  void Collect();
  engine::Vector3 GatherPoint() const;

  bool counted_ = false;
  float fallTime_ = 0.0f;  // seconds since Init
};
