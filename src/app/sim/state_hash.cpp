// The simulation fingerprint: the fields in a fixed order, floats by their bits.
#include "app/sim/state_hash.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "board/coin.h"
#include "board/coins_rain.h"
#include "board/level_objects_spawner.h"
#include "board/level_pool_handler.h"
#include "board/movable_controller.h"
#include "board/obstacle_controller.h"
#include "framework/pool/pool.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "platform/random.h"
#include "platform/time.h"
#include "presentation/camera_controller.h"

namespace {

// Reduces the running game to one FNV-1a number: Compute feeds frame, counters, random state,
// camera and board objects into a single hash, then prints it as hex. The typed helpers all end in
// Bytes, where each byte is mixed into the result of those before it. The order of calls is
// therefore part of the fingerprint, and adding, dropping or moving a field changes the result for
// the same game state.
class Fnv1a {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
  }
  // Widening to 64 bits makes a bool, an int and a counter each feed eight bytes, whatever their
  // own size.
  void Int(std::int64_t value) { Bytes(&value, sizeof value); }
  // The bits are hashed without rounding, so the smallest drift shows; even 0.0 and -0.0, which
  // compare equal, hash differently.
  void Float(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  void Vector(const engine::Vector3& v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  void Pose(const engine::Transform* t) {
    Vector(t->position());
    Vector(t->eulerAngles());
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 1469598103934665603ull;
};

// Every active object of a pool, in creation order.
void ActiveObjects(Fnv1a& h, const Korvane::Core::Pool* pool) {
  // A missing pool adds nothing to the hash, just like a pool with no active object.
  if (pool == nullptr) return;
  for (const auto& ref : pool->pooledObjects) {
    const engine::GameObject* object = ref.get();
    if (object == nullptr || !object->activeInHierarchy()) continue;
    h.Pose(object->transform());
  }
}

}  // namespace

std::string StateHash::Compute() {
  Fnv1a h;
  h.Int(engine::Time::frameCount());
  h.Float(engine::Time::time());
  h.Int(GameController::StartStage());
  h.Int(GameController::WinStage());
  h.Int(GameController::CurrentLevelId());
  h.Int(GameController::ActualLevelId());
  h.Int(GameController::CoinsCount());
  h.Int(GameController::KeysCount());
  h.Int(GameController::TurnsAfterRewardVideo());
  const engine::Random::State random = engine::Random::GetState();
  h.Int(static_cast<std::int64_t>(random.state));
  h.Int(static_cast<std::int64_t>(random.increment));
  h.Vector(CameraController::Position());
  h.Vector(CameraController::Euler());
  for (const MovableController* car : LevelObjectsSpawner::Movables()) {
    h.Pose(car->transform());
    h.Float(car->speed);
    h.Int(car->isMoving);
    h.Int(car->IsFinishing());
  }
  for (const ObstacleController* obstacle : LevelObjectsSpawner::Obstacles()) {
    h.Pose(obstacle->transform());
    // An obstacle without a moving part feeds its own pose only.
    if (obstacle->movablePart != nullptr) h.Pose(obstacle->movablePart);
  }
  ActiveObjects(h, LevelPoolHandler::KeysPool());
  ActiveObjects(h, CoinsRain::CoinsPool());
  // Sixteen digits and the terminating zero; smaller values are padded, so 0x2a ends as
  // 000000000000002a.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h.value()));
  return text;
}
