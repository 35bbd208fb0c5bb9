// ObstacleController: an obstacle on the board. Placement from its level record, the
// tilt (and animation trigger and particle) when a car hits it, and the endless
// movement program of a barrier that opens and closes, never onto a car.
#pragma once

#include <vector>

#include "framework/tween/ease.h"
#include "level/obstacle_data.h"
#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {
class BoxCollider;
}
class ObstacleCollisionAnimation;
class ObstacleCollisionParticle;

class ObstacleController final : public engine::Behaviour {
 public:
  struct MovementData {
    Korvane::Ease::Type easeFunction = Korvane::Ease::Type::Linear;
    float duration = 0.0f;            // seconds: the move, and the wait before the next step
    engine::Vector3 position{0.0f};   // local position of movablePart at the end of the step
    bool isInteractable = true;       // blockingCollider on from the start of this step
    Korvane::Ease::Type EaseFunction() const { return easeFunction; }
    float Duration() const { return duration; }
    engine::Vector3 Position() const { return position; }
    bool IsSnteractable() const { return isInteractable; }
  };

  // Template fields.
  engine::Transform* collidablePart = nullptr;
  ObstacleCollisionAnimation* collisionAnimation = nullptr;
  ObstacleCollisionParticle* collisionParticle = nullptr;
  bool isMoving = false;
  engine::Transform* movablePart = nullptr;
  engine::BoxCollider* blockingCollider = nullptr;
  std::vector<MovementData> movementData;

  engine::Vector3 offset{0.0f};

  void Init(const ObstacleData& obstacleData);
  void Disable();
  void Collide(const engine::Vector3& direction);

  bool IsTilting() const { return isTilting_; }
  const ObstacleData& Data() const { return data_; }
  engine::Vector3 Position() const { return transform()->position(); }
  void SetPosition(const engine::Vector3& p) { transform()->SetPosition(p); }
  engine::Quaternion Rotation() const { return transform()->rotation(); }
  engine::Vector3 EulerAngles() const { return transform()->eulerAngles(); }
  void SetEulerAngles(const engine::Vector3& e) { transform()->SetEulerAngles(e); }
  // Footprint half extents on the ground (x, z) at the placement angle.
  engine::Vector2 HalfExtents() const;

 private:
  engine::Routine Collision(float xRotation, float zRotation);
  engine::Routine Move();

  ObstacleData data_;
  bool isTilting_ = false;
};
