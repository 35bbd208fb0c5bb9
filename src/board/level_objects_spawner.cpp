// LevelObjectsSpawner: spawning, bounce routines, the lists of cars and obstacles.
#include "board/level_objects_spawner.h"

#include "board/board_context.h"
#include "board/level_pool_handler.h"
#include "board/obstacle_controller.h"
#include "framework/pool/pool.h"
#include "framework/tween/tween_extensions.h"
#include "level/placement.h"
#include "platform/log.h"
#include "sound/game_audio_controller.h"

namespace TE = Korvane::TweenExtensions;
using Korvane::Ease;

LevelObjectsSpawner* LevelObjectsSpawner::instance = nullptr;

namespace {
const std::vector<MovableController*> kNoCars;
const std::vector<ObstacleController*> kNoObstacles;
}  // namespace

void LevelObjectsSpawner::Awake() {
  instance = this;
  movables_.reserve(64);
  obstacles_.reserve(64);
}

void LevelObjectsSpawner::OnDestroy() {
  // The lists point at this scene's pooled copies and leave with them.
  if (instance == this) instance = nullptr;
}

const std::vector<MovableController*>& LevelObjectsSpawner::Movables() {
  return instance != nullptr ? instance->movables_ : kNoCars;
}

const std::vector<ObstacleController*>& LevelObjectsSpawner::Obstacles() {
  return instance != nullptr ? instance->obstacles_ : kNoObstacles;
}

float LevelObjectsSpawner::WaitDuration(int objects) {
  if (objects < 5) return 0.05f;
  if (objects < 10) return 0.03f;
  return 0.016f;
}

void LevelObjectsSpawner::ClearLists() {
  if (instance == nullptr) return;
  instance->movables_.clear();
  instance->obstacles_.clear();
}

void LevelObjectsSpawner::ClearObstacles() {
  if (instance != nullptr) instance->obstacles_.clear();
}

namespace {

// The controller of a copy taken (activated) from `pool`, or null.
template <class Controller>
Controller* Take(Korvane::Core::Pool* pool) {
  engine::GameObject* object = pool != nullptr ? pool->GetPooledObject(true) : nullptr;
  return object != nullptr ? object->GetComponent<Controller>() : nullptr;
}

// Places every record of the current level from its kind's pool, full size or at 0.
template <class Controller, class Record, class PoolOf>
void Spawn(const std::vector<Record>& records, std::vector<Controller*>& list, PoolOf poolOf, bool scaled) {
  list.clear();
  for (const Record& data : records) {
    Controller* controller = Take<Controller>(poolOf(data));
    if (controller == nullptr) continue;
    engine::Transform* t = controller->transform();
    t->SetLocalScale(engine::vec3::one);
    controller->Init(data);
    t->SetLocalScale(scaled ? engine::vec3::one : engine::vec3::zero);
    list.push_back(controller);
  }
}

}  // namespace

void LevelObjectsSpawner::SpawnObstacles(bool scaled) {
  if (instance == nullptr) return;
  std::vector<ObstacleController*>& list = instance->obstacles_;
  ++instance->obstaclesEpoch_;
  if (const Level* level = BoardContext::Current().level)
    Spawn(level->obstacles, list, [](const ObstacleData& d) { return LevelPoolHandler::GetObstaclePool(d.Obstacle()); },
          scaled);
  else
    list.clear();
}

void LevelObjectsSpawner::SpawnCars(bool scaled) {
  if (instance == nullptr) return;
  std::vector<MovableController*>& list = instance->movables_;
  ++instance->carsEpoch_;
  BoardContext::Current().CarsPlaced.Invoke();  // the undo snapshots were of the cars placed before
  if (const Level* level = BoardContext::Current().level)
    Spawn(level->movableObjects, list,
          [](const MovableObjectData& d) { return LevelPoolHandler::GetMovablePool(d.MovableObject()); }, scaled);
  else
    list.clear();
}

namespace {

engine::GameObject* PlaceKey() {
  const Level* level = BoardContext::Current().level;
  Korvane::Core::Pool* pool = LevelPoolHandler::KeysPool();
  if (level == nullptr || pool == nullptr) return nullptr;
  engine::GameObject* key = pool->GetPooledObject(true);
  if (key != nullptr) key->transform()->SetPosition(KeyWorldPosition(level->size.y, level->keyPosition));
  return key;
}

}  // namespace

void LevelObjectsSpawner::SpawnKey() { PlaceKey(); }

void LevelObjectsSpawner::SpawnBounceKey() {
  engine::GameObject* key = PlaceKey();
  if (key == nullptr) return;
  key->transform()->SetLocalScale(engine::vec3::zero);
  PopIn(key->transform());
}

void LevelObjectsSpawner::PopIn(engine::Transform* target) {
  TE::DOScale(target, 0.5f, 0.15f)->OnComplete([target] {
    TE::DOScale(target, 1.0f, 0.35f)->SetEasing(Ease::Type::BackOut);
  });
}

template <class Controller>
void LevelObjectsSpawner::Hide(Controller* controller) {
  engine::Transform* target = controller->transform();
  TE::DOScale(target, 0.5f, 0.35f)->SetEasing(Ease::Type::BackIn)->OnComplete([target, controller] {
    TE::DOScale(target, 0.0f, 0.15f)->OnComplete([target, controller] {
      target->gameObject()->SetActive(false);
      target->SetLocalScale(engine::vec3::one);
      controller->Disable();
    });
  });
}

template void LevelObjectsSpawner::Hide<MovableController>(MovableController*);
template void LevelObjectsSpawner::Hide<ObstacleController>(ObstacleController*);

namespace {

// Weak copies of a list for a routine that walks it over several frames: cars leave the
// list while it runs (a car reaching the exit), and a skin change in the store replaces
// every car or obstacle with a copy from a new pool.
template <class Controller>
std::vector<engine::Ref<Controller>> WeakCopy(const std::vector<Controller*>& list) {
  return {list.begin(), list.end()};
}

float Pitch(int i, int count) { return 0.75f + 0.5f * static_cast<float>(i) / static_cast<float>(count); }

// The bounce of a list (a weak copy): one object after another, WaitDuration apart, each with its
// sound a little higher than the last; `act` is called on those still there. With
// `settle` it then waits as long again and half a second more, until the last bounce
// has played out.
template <class Controller, class Act>
engine::Routine OneByOne(std::vector<engine::Ref<Controller>> list, Act act, void (*sound)(float pitch), bool settle) {
  const int count = static_cast<int>(list.size());
  const float wait = LevelObjectsSpawner::WaitDuration(count);
  for (int i = 0; i < count; ++i) {
    if (Controller* object = list[static_cast<std::size_t>(i)].get()) act(object);
    sound(Pitch(i, count));
    co_await engine::Seconds(wait);
  }
  if (settle) co_await engine::Seconds(wait * static_cast<float>(count) + 0.5f);
}

}  // namespace

engine::Routine LevelObjectsSpawner::SpawnBounceCars() {
  SpawnCars(false);
  // A car re-created meanwhile comes at full size from its new pool.
  co_await OneByOne(
      WeakCopy(Movables()), [](MovableController* car) { PopIn(car->transform()); },
      GameAudioController::PlayBounceSpawn, true);
}

engine::Routine LevelObjectsSpawner::HideBounceCars() {
  // The lists it clears at the end: a scene reloaded meanwhile took them along.
  const engine::Ref<LevelObjectsSpawner> spawner = instance;
  const int epoch = spawner ? spawner->carsEpoch_ : 0;
  co_await OneByOne(
      WeakCopy(Movables()),
      [](MovableController* car) {
        if (car->gameObject()->activeSelf()) Hide(car);
      },
      GameAudioController::PlayBounceHide, true);
  // Cars spawned meanwhile (a level set up, a replay) stay in the list.
  if (LevelObjectsSpawner* s = spawner.get(); s != nullptr && epoch == s->carsEpoch_) s->movables_.clear();
}

engine::Routine LevelObjectsSpawner::SpawnBounceObstacles() {
  SpawnObstacles(false);
  co_await OneByOne(
      WeakCopy(Obstacles()), [](ObstacleController* obstacle) { PopIn(obstacle->transform()); },
      GameAudioController::PlayBounceSpawn, false);
}

engine::Routine LevelObjectsSpawner::HideBounceObstacles() {
  const engine::Ref<LevelObjectsSpawner> spawner = instance;
  const int epoch = spawner ? spawner->obstaclesEpoch_ : 0;
  co_await OneByOne(
      WeakCopy(Obstacles()), [](ObstacleController* obstacle) { Hide(obstacle); },
      GameAudioController::PlayBounceHide, true);
  // Obstacles spawned meanwhile (the next level) stay on the board.
  LevelObjectsSpawner* s = spawner.get();
  if (s == nullptr || epoch != s->obstaclesEpoch_) co_return;
  s->obstacles_.clear();
  LevelPoolHandler::ReturnObstaclesToPool();
}

void LevelObjectsSpawner::RemoveCar(MovableController* movable) {
  if (instance != nullptr) std::erase(instance->movables_, movable);
  movable->Disable();
}

void LevelObjectsSpawner::DisableMovables() {
  for (MovableController* car : Movables()) car->Disable();
}

void LevelObjectsSpawner::SetInteractables(const MovableController* interactableCar) {
  for (MovableController* car : Movables()) car->SetInteractable(car == interactableCar);
}

void LevelObjectsSpawner::ResetInteractables() {
  for (MovableController* car : Movables()) car->SetInteractable(true);
}

void LevelObjectsSpawner::SaveCars() {
  if (instance == nullptr) return;
  std::vector<std::pair<MovableObjectData, MovableController::State>>& saved = instance->savedMovables_;
  saved.clear();
  for (MovableController* car : instance->movables_) {
    // Only what is on the board comes back: a car already hidden (a level being left, a
    // replay) or disabled stays away.
    if (car->gameObject()->activeInHierarchy()) saved.emplace_back(car->Data(), car->CreateState());
    car->Disable();
  }
  instance->movables_.clear();
}

void LevelObjectsSpawner::RestoreCarsFromSave() {
  if (instance == nullptr) return;
  for (const auto& [data, state] : instance->savedMovables_) {
    MovableController* car = Take<MovableController>(LevelPoolHandler::GetMovablePool(data.MovableObject()));
    if (car == nullptr) continue;
    car->Init(state, data);
    instance->movables_.push_back(car);
  }
}
