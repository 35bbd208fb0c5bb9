// MovableController: one car on the board. Placement from its level record, the swipe
// that starts a drive, the motion of every physics step, the shine and grey fade, the
// contact handler with its snap, bounce and tilt, the trigger handler (keys, roads) and
// the finish route to the exit, and the snapshot a car is re-created from.
#pragma once

#include "level/movable_object_data.h"
#include "platform/game_object.h"
#include "platform/material.h"
#include "platform/math.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class Collider;
struct Collision;
}  // namespace engine

class MovableController final : public engine::Behaviour {
 public:
  struct FinishSnap {
    enum class FinishStage { WAITING = 0, MOVING_IN_PARKING = 1, ROTATING = 2, FINISHING = 3 };
    FinishStage stage = FinishStage::WAITING;
    engine::Vector3 position{0.0f};  // world pose at the start of the stage
    engine::Vector3 euler{0.0f};
    engine::Vector3 finishPosition{0.0f};  // exit point of the car's road
    void Save(FinishStage s, const engine::Vector3& p, const engine::Vector3& e) {
      stage = s;
      position = p;
      euler = e;
    }
  };
  // Held in memory only, to re-create a car in exactly this state.
  struct State {
    engine::Vector3 position{0.0f};
    engine::Vector3 euler{0.0f};
    float speed = 0.0f;
    engine::Vector3 offset{0.0f};
    engine::Vector3 movementDirection{0.0f};
    bool isMoving = false;
    bool isFinishing = false;
    bool isMovingBackwards = false;
    FinishSnap finishSnap;
    engine::Color bodyColor;
    bool isInteractable = true;  // a greyed car (a tutorial's other cars) comes back greyed
  };

  static const int ALBEDO_ID;
  static const int SWAPPABLE_COLOR_ID;
  static const int GRAYSCALE_INTENSITY_ID;
  // Bounce: 0.3 units on along the drive and back, 0.075 s each way.
  static constexpr float kBounceDuration = 0.075f;
  static constexpr float kBounceDistance = 0.3f;
  // Hint flash: pulses of the shine, each up and down in this many seconds.
  static constexpr int kFlashPulses = 3;
  static constexpr float kFlashPulse = 0.6f;

  // Tuning values of the template.
  float acceleration = 60.0f;  // world units per second squared
  float maxSpeed = 20.0f;      // world units per second
  engine::MeshRenderer* movableRenderer = nullptr;
  engine::Transform* collidablePart = nullptr;  // the body, at local yaw 90
  engine::ParticleSystem* exhaustParticle = nullptr;
  engine::ParticleSystem* hitParticle = nullptr;

  // Run-time state.
  float speed = 0.0f;
  engine::Vector3 offset{0.0f};
  engine::Vector3 movementDirection{0.0f};
  engine::Rigidbody* rb = nullptr;
  bool isMoving = false;
  bool isMovingBackwards = false;
  bool isCollisionMovement = false;
  FinishSnap finishSnap;

  void Init(const MovableObjectData& data);
  void Init(const State& state, const MovableObjectData& data);
  State CreateState() const;
  // Starts a drive from a swipe (press position minus the finger now, screen pixels).
  // Ignored for a car on its finish route.
  void TryMove(const engine::Vector2& delta);
  void SetInteractable(bool interactable);
  // The hint's flash: the shine pulses kFlashPulses times (a new flash restarts it).
  void Flash();
  // Ends a flash at once (the hint it showed no longer holds).
  void StopFlash();
  bool IsFlashing() const { return flashing_; }
  void Disable();
  void Collide(const engine::Vector3& direction);

  const engine::Color& BodyColor() const { return bodyColor_; }
  void SetBodyColor(const engine::Color& color);
  bool IsTilting() const { return isTilting_; }
  bool IsWaitingForOtherCarToPass() const { return isWaiting_; }
  bool IsInteractable() const { return isInteractable_; }
  const engine::Transform* Road() const { return roadObject_ ? road_ : nullptr; }
  // Whether another car on its finish route, on the same road, is so close ahead that
  // this one waits for it to pass.
  bool IsOtherFinishingCarClose() const;
  void SetRoad(const engine::Transform* road);
  bool IsFinishing() const { return isFinishing_; }
  void SetIsFinishing(bool finishing) { isFinishing_ = finishing; }
  const MovableObjectData& Data() const { return data_; }
  engine::Vector3 Position() const { return transform()->position(); }
  void SetPosition(const engine::Vector3& p) { transform()->SetPosition(p); }
  engine::Vector3 Euler() const { return transform()->eulerAngles(); }
  void SetEuler(const engine::Vector3& e) { transform()->SetEulerAngles(e); }
  engine::Quaternion Rotation() const { return transform()->rotation(); }
  engine::Vector3 ForwardPosition() const;
  engine::Vector3 BackPosition() const;
  // Position when the bounce ends (the cell it snapped to), else where it is.
  engine::Vector3 RestingPosition() const { return isCollisionMovement ? bounceHome_ : Position(); }
  // Footprint half extents on the ground (x, z) at the placement angle.
  engine::Vector2 HalfExtents() const;
  // The whole-cell anchor a car stops on after a contact, from its anchor point now
  // (position - offset) and its drive: rounded after a step back of a third of a cell.
  static engine::Vector3 SnapToGrid(const engine::Vector3& anchor, const engine::Vector3& direction);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  void ApplyBlock();
  // Leaves the board onto `road`: the finish route begins.
  void EnterRoad(const engine::Transform* road);
  // Where the car stops after a contact: the grid position of the contact rule, moved
  // back along the drive while another car or an obstacle holds its cells.
  engine::Vector3 SnapPosition() const;
  engine::Routine Shine();
  engine::Routine GreyFade();
  engine::Routine FlashPulses(int run);
  engine::Routine CollisionMovement();
  engine::Routine Collision(float xRotation, float zRotation);
  engine::Routine MoveToFinish(engine::Vector3 finishPosition);
  engine::Routine MoveToFinish(FinishSnap snap);
  engine::Routine WaitForOtherCars();
  engine::Routine MoveToTarget(engine::Vector3 target, bool final);
  engine::Routine MoveInCircle();
  engine::Routine BeckwardsCircle();

  MovableObjectData data_;
  engine::Color bodyColor_;
  engine::MaterialPropertyBlock propertyBlock_;
  bool isTilting_ = false;
  bool isWaiting_ = false;
  bool isInteractable_ = true;
  bool isFinishing_ = false;
  bool flashing_ = false;
  int flashRun_ = 0;  // the running flash; an older one ends when it sees a newer number
  // The road is checked through its object: a new environment skin replaces the roads
  // while a car drives out.
  const engine::Transform* road_ = nullptr;
  engine::Ref<const engine::GameObject> roadObject_;
  engine::Vector3 bounceHome_{0.0f};
  engine::Vector3 driveStart_{0.0f};  // where the current drive began
};
