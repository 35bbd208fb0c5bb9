// MovableController: placement, driving, contacts, keys, roads and the finish route.
#include "board/movable_controller.h"

#include "board/board_context.h"
#include "board/board_occupancy.h"
#include "board/key_controller.h"
#include "board/layers.h"
#include "board/level_objects_spawner.h"
#include "board/obstacle_controller.h"
#include "board/tilt_reaction.h"
#include "framework/tween/tween.h"
#include "framework/tween/tween_extensions.h"
#include "level/placement.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "sound/game_audio_controller.h"

namespace TE = Korvane::TweenExtensions;
using engine::Mathf;
using engine::Vector3;
using Korvane::Ease;
using Stage = MovableController::FinishSnap::FinishStage;

// Moves one car by position instead of by forces, from its placement through its drives to the
// exit. A swipe sets direction and isMoving, after which FixedUpdate builds up speed and steps the
// car along its axis. A contact snaps it to the grid and plays a bounce, while a road begins the
// finish route. isCollisionMovement and isFinishing_ decide who owns the position: while either is
// set, FixedUpdate leaves it to the running routine. Shine, flash, grey fade and body colour share
// one property block, pushed to the renderer by ApplyBlock.
const int MovableController::ALBEDO_ID = engine::Shader::PropertyToID("_Albedo");
const int MovableController::SWAPPABLE_COLOR_ID = engine::Shader::PropertyToID("_SwappableColor");
const int MovableController::GRAYSCALE_INTENSITY_ID = engine::Shader::PropertyToID("_GrayscaleIntensity");

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;


}  // namespace

void MovableController::Awake() {
  isInteractable_ = true;
  rb = GetComponent<engine::Rigidbody>();
}

void MovableController::Start() {
  rb = GetComponent<engine::Rigidbody>();
  isCollisionMovement = false;
  isTilting_ = false;
  isWaiting_ = false;
}

void MovableController::ApplyBlock() {
  if (movableRenderer != nullptr) movableRenderer->SetPropertyBlock(propertyBlock_);
}

void MovableController::SetBodyColor(const engine::Color& color) {
  bodyColor_ = color;
  propertyBlock_.SetColor(SWAPPABLE_COLOR_ID, color);
  ApplyBlock();
}

// The size's y is the car's length, so a car of length 4 has its nose 2 units ahead of the centre.
engine::Vector3 MovableController::ForwardPosition() const {
  return Position() + transform()->forward() * (static_cast<float>(data_.MovableObject()->size.y) / 2.0f);
}

engine::Vector3 MovableController::BackPosition() const {
  return Position() - transform()->forward() * (static_cast<float>(data_.MovableObject()->size.y) / 2.0f);
}

engine::Vector2 MovableController::HalfExtents() const {
  return BoardOccupancy::HalfExtents(data_.MovableObject() != nullptr ? data_.MovableObject()->size : engine::Vector2Int(1),
                                     data_.angle);
}

// Place puts the transform over the car's cells and returns the distance from anchor to position,
// which every later snap subtracts and adds again. The finishing, waiting and tilting flags are
// not reset here; Disable clears them.
void MovableController::Init(const MovableObjectData& data) {
  data_ = data;
  offset = BoardOccupancy::Place(transform(), data.MovableObject()->size, data.position, data.angle);
  isMoving = false;
  speed = 0.0f;
  movementDirection = engine::vec3::zero;
  SetBodyColor(BoardContext::Current().Configurations().GetRandomMovableBodyColor());
  isInteractable_ = true;
  propertyBlock_.SetFloat(GRAYSCALE_INTENSITY_ID, 0.0f);
  propertyBlock_.SetColor(ALBEDO_ID, engine::Color::Clear());
  ApplyBlock();
  isCollisionMovement = false;
}

void MovableController::Init(const State& state, const MovableObjectData& data) {
  data_ = data;
  speed = state.speed;
  offset = state.offset;
  movementDirection = state.movementDirection;
  isMoving = state.isMoving;
  isFinishing_ = state.isFinishing;
  isMovingBackwards = state.isMovingBackwards;
  finishSnap = state.finishSnap;
  SetBodyColor(state.bodyColor);
  if (isFinishing_) {
    // The saved pose is the one at the start of the stage, since each turn computes its arc from
    // the pose it starts with. Resuming from the pose in mid-turn would bend the car a further
    // full quarter.
    SetPosition(finishSnap.position);
    SetEuler(finishSnap.euler);
    StartRoutine(MoveToFinish(finishSnap));
  } else {
    SetPosition(state.position);
    SetEuler(state.euler);
  }
  // A restored drive counts as begun here, which limits how far SnapPosition may step back.
  driveStart_ = Position();
  SetRoad(nullptr);
  isInteractable_ = state.isInteractable;
  propertyBlock_.SetFloat(GRAYSCALE_INTENSITY_ID, isInteractable_ ? 0.0f : 1.0f);
  ApplyBlock();
  isCollisionMovement = false;
}

// A tilt, a bounce or a wait in progress is not recorded. For a finishing car, finishSnap holds
// the start of the current stage, so a re-created car replays that stage from its beginning.
MovableController::State MovableController::CreateState() const {
  State state;
  state.position = Position();
  state.euler = Euler();
  state.speed = speed;
  state.offset = offset;
  state.movementDirection = movementDirection;
  state.isMoving = isMoving;
  state.isFinishing = isFinishing_;
  state.isMovingBackwards = isMovingBackwards;
  state.finishSnap = finishSnap;
  state.bodyColor = bodyColor_;
  state.isInteractable = isInteractable_;
  return state;
}

void MovableController::TryMove(const engine::Vector2& delta) {
  // A car on its finish route follows the route (a second swipe would restart it from
  // speed 0, and the turn divides by that speed).
  if (isFinishing_) return;
  // Angles 90 and 270 leave a remainder of 90 and drive along x; 0 and 180 drive along z. Only the
  // swipe's component on that axis counts, however small it is beside the other.
  const bool alongX = data_.angle % 180 != 0;
  const Vector3 axis = alongX ? engine::vec3::right : engine::vec3::forward;
  const float deciding = alongX ? delta.x : delta.y;
  // The delta is press minus finger, so its sign is opposite to the finger's motion. A press at x
  // 300 with the finger now at 420 gives -120, and the car drives towards +x. A delta of exactly 0
  // also takes the positive axis.
  movementDirection = deciding > 0.0f ? -axis : axis;
  isMovingBackwards = !engine::DirectionsEqual(movementDirection, transform()->forward());
  speed = 0.0f;
  isMoving = true;
  // During a bounce the car is up to 0.3 units off its cell, so the drive is measured from the
  // cell it will rest on.
  driveStart_ = RestingPosition();
  StartRoutine(Shine());
  GameAudioController::VibrateShort();
}

void MovableController::FixedUpdate() {
  if (!isMoving) return;
  const float dt = engine::Time::fixedDeltaTime();
  // Speed grows before the early return below because the finish route reads it too: a car that
  // reaches the road early in its drive keeps accelerating there. With the default values and a
  // step of 0.02 s it gains 1.2 per step and reaches 20 on the 17th.
  if (speed < maxSpeed) speed = Mathf::Min(maxSpeed, speed + acceleration * dt);
  if (isFinishing_ || isCollisionMovement) return;
  SetPosition(Position() + movementDirection * speed * dt);
  // A car whose centre is past the edge is on the road, trigger or not (a pair that
  // already touched when the drive began reports no entry): no car drives on forever.
  const BoardContext& board = BoardContext::Current();
  if (board.level == nullptr) return;
  if (const engine::Transform* road = board.RoadBeyond(Position(), board.level->size)) EnterRoad(road);
}

// The flags are cleared by hand because StopAllRoutines cuts off the routines that would have
// cleared them at their end. A pooled car would otherwise come back still bouncing or finishing.
void MovableController::Disable() {
  gameObject()->SetActive(false);
  isMoving = false;
  isFinishing_ = false;
  isCollisionMovement = false;
  isTilting_ = false;
  isWaiting_ = false;
  flashing_ = false;
  StopAllRoutines();
}

engine::Routine MovableController::Shine() {
  const engine::Color from = engine::Color::Clear();
  const engine::Color to{0.4f, 0.4f, 0.4f, 0.4f};
  propertyBlock_.SetColor(SWAPPABLE_COLOR_ID, bodyColor_);
  co_await engine::Over(0.2f, [&](float t) {
    propertyBlock_.SetColor(ALBEDO_ID, engine::LerpUnclamped(from, to, Ease::Interpolate(t / 0.2f, Ease::Type::SineOut)));
    ApplyBlock();
  });
  co_await engine::Over(0.2f, [&](float t) {
    propertyBlock_.SetColor(ALBEDO_ID, engine::LerpUnclamped(to, from, Ease::Interpolate(t / 0.2f, Ease::Type::SineIn)));
    ApplyBlock();
  });
  propertyBlock_.SetColor(ALBEDO_ID, engine::Color::Clear());
  ApplyBlock();
}

void MovableController::Flash() {
  flashing_ = true;
  // The new number makes any older pulses stop, so two flashes do not write the albedo at the same
  // time.
  StartRoutine(FlashPulses(++flashRun_));
}

void MovableController::StopFlash() {
  if (!flashing_) return;
  ++flashRun_;  // the running pulses end at their next frame
  flashing_ = false;
  propertyBlock_.SetColor(ALBEDO_ID, engine::Color::Clear());
  ApplyBlock();
}

engine::Routine MovableController::FlashPulses(int run) {
  const engine::Color bright{0.5f, 0.5f, 0.5f, 0.5f};
  for (int pulse = 0; pulse < kFlashPulses; ++pulse) {
    co_await engine::Over(kFlashPulse, [&](float t) {
      if (run != flashRun_) return false;
      // The cap keeps a late frame from going past the end: at 0.66 s the phase would be 1.1 and
      // the brightness factor -0.2. Within the pulse the factor is a triangle, 0.5 at 0.15 s, 1 at
      // 0.3 s and 0.5 again at 0.45 s.
      const float phase = Mathf::Min(t / kFlashPulse, 1.0f);
      const float up = phase < 0.5f ? phase * 2.0f : (1.0f - phase) * 2.0f;
      propertyBlock_.SetColor(ALBEDO_ID, engine::LerpUnclamped(engine::Color::Clear(), bright,
                                                               Ease::Interpolate(up, Ease::Type::SineInOut)));
      ApplyBlock();
      return true;
    });
    if (run != flashRun_) co_return;  // a newer flash or StopFlash took over
  }
  StopFlash();
}

void MovableController::SetInteractable(bool interactable) {
  // A repeated call with the same value must not start the fade again, which would jump the car
  // back to the opposite shade.
  if (isInteractable_ == interactable) return;
  isInteractable_ = interactable;
  StartRoutine(GreyFade());
}

engine::Routine MovableController::GreyFade() {
  co_await engine::Over(1.0f, [this](float t) {
    propertyBlock_.SetFloat(GRAYSCALE_INTENSITY_ID, isInteractable_ ? 1.0f - t : t);
    ApplyBlock();
  });
}

engine::Vector3 MovableController::SnapToGrid(const Vector3& anchor, const Vector3& direction) {
  return {Mathf::Round(anchor.x - direction.x / 3.0f), 0.0f, Mathf::Round(anchor.z - direction.z / 3.0f)};
}

engine::Vector3 MovableController::SnapPosition() const {
  const Vector3 d = movementDirection;
  // The search works on anchors, which lie on whole cells; positions need not, so the offset comes
  // off here and goes back on for each result.
  const Vector3 grid = SnapToGrid(Position() - offset, d);
  const Vector3 start = driveStart_ - offset;
  // Two cars meeting in one free cell would both round onto it: the later one to stop
  // goes back along its way to the first position nobody holds.
  for (int back = 0; back < 64; ++back) {
    const Vector3 candidate = grid - d * static_cast<float>(back);
    // The search ends once a candidate lies more than half a cell behind the start of the drive,
    // so a contact does not push the car back past where it set off. With a start at 2 and a grid
    // cell of 4, the candidates are 4, 3 and 2; 1 is refused. The first candidate is exempt from
    // this test.
    if (back > 0 && engine::Dot(candidate - start, d) < -0.5f) break;
    if (BoardOccupancy::IsFree(this, candidate + offset)) return candidate + offset;
  }
  // With no free cell on the way, the car takes the plain rounded one even though it is held.
  return grid + offset;
}

void MovableController::OnCollisionEnter(const engine::Collision& collision) {
  // Only the driving car handles a contact; one that was standing still gets its tilt through
  // Collide from the car that hit it.
  if (isFinishing_ || !isMoving) return;
  engine::GameObject* hitObject = collision.collider->gameObject();
  const bool obstacle = hitObject->layer() == Layers::Obstacles;
  if (obstacle) {
    ObstacleController* other = hitObject->GetComponentInParent<ObstacleController>();
    if (other != nullptr && !other->IsTilting()) other->Collide(movementDirection);
  } else if (!hitObject->CompareTag(Tags::WorldSpaceButton)) {
    MovableController* other = collision.gameObject->GetComponent<MovableController>();
    // A car that is itself driving is left out, since it handles the contact in its own call.
    if (other != nullptr && !other->IsTilting() && !other->isMoving) other->Collide(movementDirection);
  }
  // A further contact during the bounce may still tilt what was hit, but it stops here: a second
  // snap would start from the swung-out position and replace the resting cell.
  if (isCollisionMovement) return;
  if (obstacle) {
    GameAudioController::PlayObstacleHitAudio();
  } else {
    if (hitParticle != nullptr) {
      engine::Transform* particle = hitParticle->transform();
      Vector3 local = particle->localPosition();
      // The effect belongs at the leading end, which is the tail when the car reverses. Setting
      // the sign from the absolute value keeps it right after repeated hits in either direction.
      local.z = isMovingBackwards ? -Mathf::Abs(local.z) : Mathf::Abs(local.z);
      particle->SetLocalPosition(local);
      hitParticle->Play();
    }
    GameAudioController::PlayHornShortAudio();
  }
  if (rb != nullptr) rb->SetVelocity(engine::vec3::zero);
  // The drive ends one fixed update later, so other contact handlers of this physics step still
  // see the car as moving. Two cars that meet head on therefore both bounce and neither tilts the
  // other.
  Korvane::Tween::NextFrame([this] { isMoving = false; }, 1, false, Korvane::TweenType::FixedUpdate);
  // The order matters: the snap comes first, because bounceHome_ and the routine both take the
  // current position as the resting cell. The flag goes up before the routine starts, as the
  // routine lowers it at its end.
  SetPosition(SnapPosition());
  isCollisionMovement = true;
  bounceHome_ = Position();
  StartRoutine(CollisionMovement());
  GameAudioController::VibrateShort();
}

engine::Routine MovableController::CollisionMovement() {
  const Vector3 home = Position();
  Vector3 legStart = home;
  const Vector3 far = home + movementDirection * kBounceDistance;
  co_await engine::Over(kBounceDuration,
                        [&](float t) { SetPosition(legStart + (far - legStart) * (t / kBounceDuration)); });
  // The way back starts from where the first leg really ended, so the car does not jump if that
  // was not exactly the far point.
  legStart = Position();
  co_await engine::Over(kBounceDuration,
                        [&](float t) { SetPosition(legStart + (home - legStart) * (t / kBounceDuration)); });
  // The exact resting cell is written last, so that no rounding error from the bounce builds up
  // over many contacts.
  SetPosition(home);
  isCollisionMovement = false;
}

void MovableController::Collide(const engine::Vector3& direction) {
  // Set before the routine starts, so further contacts find the car tilting and do not stack a
  // second tilt on it.
  isTilting_ = true;
  const engine::Vector2 f = TiltReaction::Factors(Euler().y);
  StartRoutine(Collision(direction.z * f.x, direction.x * f.y));
}

engine::Routine MovableController::Collision(float xRotation, float zRotation) {
  // The body rests at local yaw 90: every step keeps it.
  return TiltReaction::Play(collidablePart, transform(), xRotation, zRotation, 90.0f, Vector3(0.0f, 90.0f, 0.0f),
                            &isTilting_);
}

void MovableController::OnTriggerEnter(engine::Collider* other) {
  if (!isMoving || isFinishing_ || isCollisionMovement) return;
  // A key does not interrupt the drive. Any trigger without the key tag is taken as a road.
  if (other->CompareTag(Tags::Key)) {
    BoardContext::Current().KeyPicked.Invoke();
    if (KeyController* key = other->gameObject()->GetComponentInParent<KeyController>()) StartRoutine(key->PickUp());
    GameAudioController::PlayPickingKeyAudio();
    return;
  }
  EnterRoad(other->transform());
}

void MovableController::SetRoad(const engine::Transform* road) {
  road_ = road;
  roadObject_ = road != nullptr ? road->gameObject() : nullptr;
}

void MovableController::EnterRoad(const engine::Transform* road) {
  // Set first, because a road can be entered from both FixedUpdate and OnTriggerEnter; each checks
  // this flag, so one exit starts one route. The road must be set before the route starts, as the
  // wait compares roads.
  isFinishing_ = true;
  SetRoad(road);
  // The route's record is current from this moment (a snapshot taken before the route's
  // first step must not see the stage of an earlier use of this pooled car).
  const Vector3 finish = BoardContext::Current().FinishPosition(road);
  finishSnap.finishPosition = finish;
  finishSnap.Save(FinishSnap::FinishStage::WAITING, Position(), Euler());
  StartRoutine(MoveToFinish(finish));
  GameAudioController::PlayDrivingAwayAudio();
}

engine::Routine MovableController::MoveToFinish(engine::Vector3 finishPosition) {
  finishSnap.finishPosition = finishPosition;
  finishSnap.Save(Stage::WAITING, Position(), Euler());
  co_await MoveToFinish(finishSnap);
}

// The snapshot is passed by value since finishSnap is overwritten as the route advances, while the
// entry stage must stay fixed. Stages run in enum order and those before the entry stage are
// skipped: a car resumed at ROTATING makes its turn and then drives to the exit, without waiting
// or crossing the board edge again.
engine::Routine MovableController::MoveToFinish(FinishSnap snap) {
  const Stage from = snap.stage;
  if (from == Stage::WAITING) co_await WaitForOtherCars();
  if (from <= Stage::MOVING_IN_PARKING) {
    if (exhaustParticle != nullptr) exhaustParticle->Play();
    const Level* level = BoardContext::Current().level;
    const float w = level != nullptr ? static_cast<float>(level->size.x) : 0.0f;
    const float h = level != nullptr ? static_cast<float>(level->size.y) : 0.0f;
    // A reversing car goes 1.5 units further out before its turn. On a board 6 deep, a car leaving
    // towards +z turns at z 6 nose first and at 7.5 in reverse.
    const float e = isMovingBackwards ? 1.5f : 0.0f;
    const Vector3 p = Position();
    Vector3 target;
    if (engine::DirectionsEqual(movementDirection, engine::vec3::forward))
      target = Vector3(p.x, 0.0f, h + e);
    else if (engine::DirectionsEqual(movementDirection, engine::vec3::back))
      target = Vector3(p.x, 0.0f, -e);
    else if (engine::DirectionsEqual(movementDirection, engine::vec3::right))
      target = Vector3(w + e, 0.0f, p.z);
    else
      target = Vector3(-e, 0.0f, p.z);
    finishSnap.Save(Stage::MOVING_IN_PARKING, Position(), Euler());
    co_await MoveToTarget(target, false);
  }
  if (from <= Stage::ROTATING) {
    finishSnap.Save(Stage::ROTATING, Position(), Euler());
    if (isMovingBackwards)
      co_await BeckwardsCircle();
    else
      co_await MoveInCircle();
  }
  finishSnap.Save(Stage::FINISHING, Position(), Euler());
  co_await MoveToTarget(finishSnap.finishPosition, true);
  // Raised while isFinishing_ is still set, so handlers still see the car as finishing.
  BoardContext::Current().CarFinished.Invoke(this);
  if (exhaustParticle != nullptr) exhaustParticle->Stop();
  isFinishing_ = false;
}

bool MovableController::IsOtherFinishingCarClose() const {
  const engine::Vector3 finish = BoardContext::Current().FinishPosition(Road());
  const int currentLength = Data().MovableObject()->size.y;
  for (int i = 0; i < LevelObjectsSpawner::MovablesCount(); ++i) {
    // Cars that are themselves waiting do not count; otherwise two cars could wait for each other
    // forever.
    const MovableController* other = LevelObjectsSpawner::GetCar(i);
    if (other == this || !other->IsFinishing() || other->IsWaitingForOtherCarToPass() || other->Road() != Road())
      continue;
    const int otherLength = other->Data().MovableObject()->size.y;
    const float currentToFinish = engine::Distance(Position(), finish);
    const float otherToFinish = engine::Distance(other->Position(), finish);
    // A car far enough ahead is no hindrance. With the other one 4 long and 12 from the exit, a
    // car 17 away ignores it and a car 15 away goes on to the distance test. Another car further
    // from the exit than this one is tested as well.
    if (currentToFinish > otherToFinish + static_cast<float>(otherLength)) continue;
    // The half sum is an integer division: lengths 4 and 3 give 3, so the limit is 13 units
    // between centres.
    if (engine::Distance(other->Position(), Position()) < static_cast<float>((otherLength + currentLength) / 2 + 10))
      return true;
  }
  return false;
}

engine::Routine MovableController::WaitForOtherCars() {
  for (;;) {
    if (!IsOtherFinishingCarClose()) {
      isWaiting_ = false;
      co_return;
    }
    isWaiting_ = true;
    if (collidablePart != nullptr) {
      engine::Transform* body = collidablePart;
      // The nudge takes 0.3 s out and back, less than the 0.5 s between checks, so the body is
      // normally at rest when this is read and the nudges do not add up. The tweens move only the
      // body; the car itself stays put.
      const Vector3 s = body->localPosition();
      const Vector3 nudge = Vector3(0.0f, 0.0f, 0.3f) * (isMovingBackwards ? -1.0f : 1.0f);
      TE::DOLocalMove(body, s + nudge, 0.15f)->SetEasing(Ease::Type::QuadOut)->OnComplete([body, s] {
        TE::DOLocalMove(body, s, 0.15f)->SetEasing(Ease::Type::SineInOut);
      });
    }
    GameAudioController::PlayHornShortAudio();
    co_await engine::Seconds(0.5f);
  }
}

// Speed is read on every frame, so a car still accelerating speeds up along the way. The final leg
// also ends as soon as the car is out of view, with the finish sound; a car that reaches the exit
// point while visible ends without it.
engine::Routine MovableController::MoveToTarget(engine::Vector3 target, bool final) {
  co_await engine::NextFrame();
  for (;;) {
    SetPosition(engine::MoveTowards(Position(), target, speed * engine::Time::deltaTime()));
    if (final && (movableRenderer == nullptr || !movableRenderer->isVisible())) {
      GameAudioController::PlayFinishAudio();
      co_return;
    }
    if (engine::Distance(Position(), target) <= 0.001f) co_return;
    co_await engine::NextFrame();
  }
}

engine::Routine MovableController::MoveInCircle() {
  const float y0 = Euler().y;
  // A speed of 0 cannot happen once swipes on finishing cars are ignored; the guard
  // keeps the turn finite anyway.
  const float v = speed > 0.0f ? speed : maxSpeed;
  // The quarter arc of radius 2.5 is 3.926991 units long, so at speed 20 the turn takes about
  // 0.196 s. From yaw 0 the centre lies 2.5 to the right, and the car ends 2.5 right and 2.5
  // forward at yaw 90.
  const float duration = 3.926991f / v;
  const float omega = 90.0f / duration;
  const Vector3 centre =
      Position() - Vector3(Mathf::Cos((y0 + 180.0f) * kDegToRad), 0.0f, Mathf::Sin(y0 * kDegToRad)) * 2.5f;
  const auto pose = [this, &centre](float theta) {
    SetPosition(centre +
                Vector3(Mathf::Cos((theta + 180.0f) * kDegToRad), 0.0f, Mathf::Sin(theta * kDegToRad)) * 2.5f);
    SetEuler(Vector3(0.0f, theta, 0.0f));
  };
  co_await engine::Over(duration, [&](float t) { pose(y0 + omega * t); });
  pose(y0 + 90.0f);
}

// Two arcs of 45 degrees: the car reverses while braking to a stop, then pulls forward from rest.
// The yaw falls by 90 where MoveInCircle raises it, so both kinds of exit face the same way:
// leaving towards +z, yaw 0 nose first and yaw 180 in reverse both end at 90.
engine::Routine MovableController::BeckwardsCircle() {
  constexpr float a = 400.0f;
  constexpr float pi = 3.14159265f;
  const float v = speed > 0.0f ? speed : maxSpeed;
  const float duration = v / a;
  const float d = v * duration / 2.0f;
  // This radius makes d / r equal to pi / 4 at any speed. At speed 20 the braking takes 0.05 s
  // over 0.5 units, and r is about 0.637.
  const float r = 4.0f * d / pi;
  const float theta0 = Euler().y * kDegToRad;
  const Vector3 c1 = Position() - Vector3(Mathf::Cos(theta0 + pi), 0.0f, Mathf::Sin(theta0)) * r;
  const auto arc1 = [this, &c1, r](float theta) {
    SetPosition(c1 + Vector3(Mathf::Cos(theta + pi), 0.0f, Mathf::Sin(theta)) * r);
    SetEuler(Vector3(0.0f, theta * kRadToDeg, 0.0f));
  };
  co_await engine::Over(duration, [&](float t) { arc1(theta0 - (t * speed - a * t * t / 2.0f) / r); });
  const float theta1 = theta0 - d / r;
  // The exact end pose is needed before the second centre is computed from Position(); an error
  // here would shift the whole second arc.
  arc1(theta1);
  const Vector3 c2 = Position() - Vector3(Mathf::Cos(theta1), 0.0f, Mathf::Sin(theta1 + pi)) * r;
  const auto arc2 = [this, &c2, r](float theta) {
    SetPosition(c2 + Vector3(Mathf::Cos(theta), 0.0f, Mathf::Sin(theta + pi)) * r);
    SetEuler(Vector3(0.0f, theta * kRadToDeg, 0.0f));
  };
  // No step on the frame that ends the arc: the end pose below takes it.
  co_await engine::Over(duration, [&](float t) {
    if (t < duration) arc2(theta1 - (a * t * t / 2.0f) / r);
  });
  arc2(theta1 - d / r);
}
