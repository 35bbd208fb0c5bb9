// LevelController: building, starting, finishing and replaying a level.
#include "game/level_controller.h"

#include "board/level_objects_spawner.h"
#include "board/level_pool_handler.h"
#include "board/movable_controller.h"
#include "framework/settings/game_settings_prefs.h"
#include "framework/tween/tween.h"
#include "game/game_controller.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "presentation/camera_controller.h"
#include "presentation/environment_controller.h"
#include "presentation/environment_win_panel.h"
#include "screens/tutorial_controller.h"
#include "screens/ui_controller.h"
#include "screens/ui_touch_handler.h"

LevelController* LevelController::instance = nullptr;
bool LevelController::isReplaying = false;
EnvironmentController* LevelController::environment_ = nullptr;
const Level* LevelController::currentLevel_ = nullptr;

void LevelController::Awake() {
  instance = this;
  isReplaying = false;
  environment_ = nullptr;
  currentLevel_ = nullptr;
}

void LevelController::OnDestroy() {
  if (instance != this) return;
  instance = nullptr;
  environment_ = nullptr;
  currentLevel_ = nullptr;
}

int LevelController::LastKypPickupLevelId() { return Korvane::GameSettingsPrefs::Get<int>(LAST_KEY_PICKUP_LEVEL_ID); }
void LevelController::SetLastKypPickupLevelId(int value) {
  Korvane::GameSettingsPrefs::Set(LAST_KEY_PICKUP_LEVEL_ID, value);
}

std::string LevelController::EnvironmentTemplateName(int skinId) { return "Environment_" + std::to_string(skinId); }

int LevelController::ResolveEnvironmentSkinId(int requested) {
  if (engine::Templates::Has(EnvironmentTemplateName(requested))) return requested;
  static bool logged = false;
  if (!logged) {
    engine::Log::Warning("[LevelController]: environment skin " + std::to_string(requested) +
                         " does not exist; the default skin " +
                         std::to_string(GameController::DEFAULT_ENVIRONMENT_SKIN_ID) + " is used");
    logged = true;
  }
  return GameController::DEFAULT_ENVIRONMENT_SKIN_ID;
}

EnvironmentController* LevelController::InstantiateEnvironment() {
  // The store model (selected environment product) is not part of this build: the
  // saved EnvironmentSkinId selects the skin.
  const int skinId = ResolveEnvironmentSkinId(GameController::EnvironmentSkinId());
  engine::GameObject* object =
      engine::Instantiate(EnvironmentTemplateName(skinId), instance != nullptr ? instance->environmentRoot : nullptr);
  if (object == nullptr) return nullptr;
  return object->GetComponent<EnvironmentController>();
}

void LevelController::Init() {
  environment_ = InstantiateEnvironment();
  LevelPoolHandler::InitPools();
}

void LevelController::InitLevelWithLogo(const Level& level) {
  currentLevel_ = &level;
  if (environment_ != nullptr) environment_->Init(level, true);
  LevelPoolHandler::ReturnEverythingToPool();
  LevelObjectsSpawner::ClearLists();
}

void LevelController::InitLevel(const Level& level) {
  currentLevel_ = &level;
  if (environment_ != nullptr) environment_->Init(level, false);
  LevelPoolHandler::ReturnEverythingToPool();
  LevelObjectsSpawner::SpawnObstacles(true);
  LevelObjectsSpawner::SpawnCars(true);
  TutorialController::Init(level);
  if (KeyOffered(level)) LevelObjectsSpawner::SpawnKey();
}

void LevelController::GiveTouchBack() {
  // Not into a win stage that began meanwhile (a skip in the first second): there the
  // win panel gives touch back once its coins are counted, and the level that ended
  // starts no tutorial.
  Korvane::Tween::DelayedCall(1.0f, [] {
    if (GameController::WinStage) return;
    UITouchHandler::SetEnabled(true);
    if (currentLevel_ != nullptr) TutorialController::Init(*currentLevel_);
  });
}

void LevelController::InitLevelWithTransition(const Level& level) {
  UITouchHandler::SetEnabled(false);
  currentLevel_ = &level;
  if (environment_ != nullptr) {
    if (environment_->EnvironmentWinPanel() != nullptr) environment_->EnvironmentWinPanel()->HideWinCanvas();
    environment_->NewLevelTransition(level);
  }
  if (instance != nullptr) {
    instance->StartRoutine(LevelObjectsSpawner::SpawnBounceCars());
    instance->StartRoutine(LevelObjectsSpawner::SpawnBounceObstacles());
  }
  UIController::SetSkipButtonVisibility(true);
  UIController::ShowShopButton();
  CameraController::ChangeAngleToGamePosition(level);
  GiveTouchBack();
  TrySpawnBounceKey(level);
}

void LevelController::LoadObstaclesAndCars() {
  UITouchHandler::SetEnabled(false);
  if (environment_ != nullptr) environment_->FirstTap();
  if (instance != nullptr) {
    instance->StartRoutine(LevelObjectsSpawner::SpawnBounceCars());
    instance->StartRoutine(LevelObjectsSpawner::SpawnBounceObstacles());
  }
  if (currentLevel_ != nullptr) TrySpawnBounceKey(*currentLevel_);
  GiveTouchBack();
}

bool LevelController::KeyOffered(const Level& level) {
  return level.containsKey && LastKypPickupLevelId() < GameController::CurrentLevelId();
}

void LevelController::TrySpawnBounceKey(const Level& level) {
  if (KeyOffered(level)) LevelObjectsSpawner::SpawnBounceKey();
}

void LevelController::DestroyLevel() {
  LevelPoolHandler::ReturnEverythingToPool();
  LevelObjectsSpawner::DisableMovables();
}

void LevelController::MovableFinished(MovableController* movable) {
  LevelObjectsSpawner::RemoveCar(movable);
  // A level finishes once: not again from the win stage (a car of a skipped level that
  // reaches the exit), and not while a replay takes the cars off to bring them back.
  if (!LevelObjectsSpawner::IsMovablesEmpty() || GameController::WinStage || isReplaying) return;
  GameController::FinishLevel();
  FinishLevel();
}

int LevelController::CoinReward(int carsCount, int currentLevelId) {
  int coins = 2 * carsCount;
  if (coins <= 14) coins = 14 + currentLevelId % 2;
  if (coins >= 26) coins = 24 + currentLevelId % 2;
  return coins;
}

void LevelController::FinishLevel() {
  UITouchHandler::SetEnabled(false);
  if (instance != nullptr) instance->StartRoutine(LevelObjectsSpawner::HideBounceObstacles());
  if (currentLevel_ == nullptr) return;
  const int coins = CoinReward(currentLevel_->MovableObjectsCount(), GameController::CurrentLevelId());
  if (environment_ != nullptr) {
    environment_->StartBlend(0.0f, 1.0f);
    environment_->ShowWinPanel(*currentLevel_, coins);
  }
  UIController::SetReplayButtonVisibility(false);
  UIController::SetSkipButtonVisibility(false);
  UIController::HideShopButton();
  CameraController::ChangeAngleToMenuPosition(*currentLevel_);
  LevelPoolHandler::ReturnKeysToPool();
}

engine::Routine LevelController::Replay() {
  isReplaying = true;
  co_await LevelObjectsSpawner::HideBounceCars();
  co_await LevelObjectsSpawner::SpawnBounceCars();
  isReplaying = false;
}

bool LevelController::IsPlaying() {
  return currentLevel_ != nullptr && !GameController::StartStage && !GameController::WinStage && !isReplaying;
}

void LevelController::ReplayLevel() {
  if (instance != nullptr) instance->StartRoutine(Replay());
}

engine::Vector3 LevelController::GetFinishPosition(const engine::Transform* roadTransform) {
  return environment_ != nullptr ? environment_->GetFinishPosition(roadTransform) : engine::Vector3(0.0f);
}

bool LevelController::IsOtherFinishingMovableClose(const MovableController* current) {
  const engine::Vector3 finish = GetFinishPosition(current->Road());
  const int currentLength = current->Data().MovableObject()->size.y;
  for (int i = 0; i < LevelObjectsSpawner::MovablesCount(); ++i) {
    const MovableController* other = LevelObjectsSpawner::GetCar(i);
    if (other == current || !other->IsFinishing() || other->IsWaitingForOtherCarToPass() ||
        other->Road() != current->Road())
      continue;
    const int otherLength = other->Data().MovableObject()->size.y;
    const float currentToFinish = engine::Distance(current->Position(), finish);
    const float otherToFinish = engine::Distance(other->Position(), finish);
    if (currentToFinish > otherToFinish + static_cast<float>(otherLength)) continue;
    if (engine::Distance(other->Position(), current->Position()) <
        static_cast<float>((otherLength + currentLength) / 2 + 10))
      return true;
  }
  return false;
}

void LevelController::ResetEnvironment() {
  EnvironmentController* next = InstantiateEnvironment();
  if (next == nullptr) return;
  if ((GameController::WinStage || GameController::StartStage) && environment_ != nullptr)
    next->Init(*environment_);
  else if (currentLevel_ != nullptr)
    next->Init(*currentLevel_, false);
  if (environment_ != nullptr) engine::Object::Destroy(environment_->gameObject());
  environment_ = next;
}
