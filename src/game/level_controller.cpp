// LevelController: building, starting, finishing and replaying a level.
#include "game/level_controller.h"

#include "board/board_context.h"
#include "board/level_objects_spawner.h"
#include "board/level_pool_handler.h"
#include "board/movable_controller.h"
#include "framework/settings/game_settings_prefs.h"
#include "framework/tween/tween.h"
#include "game/game_controller.h"
#include "game/game_events.h"
#include "game/swipe_counter.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "presentation/camera_controller.h"
#include "presentation/environment_controller.h"
#include "presentation/environment_win_panel.h"
#include "presentation/presentation_context.h"

// Takes a level from its placement on the board through play to the win panel. The Init methods
// set the current level and prepare the environment; cars come at once, through bounce routines,
// or, after a logo start, from LoadObstaclesAndCars. The bounce paths close touch and let
// GiveTouchBack reopen it after a delay. MovableFinished notices when the last car has left and
// runs the finish. The environment and the level are kept in shared contexts outside the
// component, while starting routines needs the live instance.
LevelController* LevelController::instance = nullptr;

namespace {

// The unknown skin is reported once in a run.
struct SkinWarning final : engine::AppModule {
  bool logged = false;
};

}  // namespace

// The environment and level pointers are not fields of the component, so a new one clears what an
// earlier scene may have left in the contexts.
void LevelController::Awake() {
  instance = this;
  SetEnvironment(nullptr);
  SetCurrentLevel(nullptr);
}

void LevelController::OnDestroy() {
  // Once a newer component has taken over, the context pointers belong to it, so the old one
  // leaves them alone as well.
  if (instance != this) return;
  instance = nullptr;
  SetEnvironment(nullptr);
  SetCurrentLevel(nullptr);
}

EnvironmentController* LevelController::Environment() { return PresentationContext::Current().environment; }
void LevelController::SetEnvironment(EnvironmentController* environment) {
  PresentationContext::Current().environment = environment;
}
const Level* LevelController::CurrentLevel() { return BoardContext::Current().level; }
void LevelController::SetCurrentLevel(const Level* level) { BoardContext::Current().level = level; }

int LevelController::LastKypPickupLevelId() { return Korvane::GameSettingsPrefs::Get<int>(LAST_KEY_PICKUP_LEVEL_ID); }
void LevelController::SetLastKypPickupLevelId(int value) {
  Korvane::GameSettingsPrefs::Set(LAST_KEY_PICKUP_LEVEL_ID, value);
}

std::string LevelController::EnvironmentTemplateName(int skinId) { return "Environment_" + std::to_string(skinId); }

// Maps a saved skin to one that can be built: if 12 is requested and there is no template
// Environment_12, the result is 9. The saved setting is not changed, and the default itself is not
// checked for a template.
int LevelController::ResolveEnvironmentSkinId(int requested) {
  if (engine::Templates::Has(EnvironmentTemplateName(requested))) return requested;
  bool& logged = engine::App::current()->GetOrAddModule<SkinWarning>()->logged;
  if (!logged) {
    engine::Log::Warning("[LevelController]: environment skin " + std::to_string(requested) +
                         " does not exist; the default skin " +
                         std::to_string(GameController::DEFAULT_ENVIRONMENT_SKIN_ID) + " is used");
    logged = true;
  }
  return GameController::DEFAULT_ENVIRONMENT_SKIN_ID;
}

EnvironmentController* LevelController::InstantiateEnvironment() {
  // The saved EnvironmentSkinId selects the skin: the store and the chest room set it
  // together with the selected environment product.
  const int skinId = ResolveEnvironmentSkinId(GameController::EnvironmentSkinId());
  engine::GameObject* object =
      engine::Instantiate(EnvironmentTemplateName(skinId), instance != nullptr ? instance->environmentRoot : nullptr);
  // Callers must allow for null here: Init then stores no environment, and ResetEnvironment keeps
  // the one it has.
  if (object == nullptr) return nullptr;
  return object->GetComponent<EnvironmentController>();
}

void LevelController::Init() {
  SetEnvironment(InstantiateEnvironment());
  LevelPoolHandler::InitPools();
}

// Leaves the board without cars: the objects in use go back to their pools and the spawner's lists
// are emptied. LoadObstaclesAndCars later spawns for the current level set here.
void LevelController::InitLevelWithLogo(const Level& level) {
  SetCurrentLevel(&level);
  if (Environment() != nullptr) Environment()->Init(level, true);
  LevelPoolHandler::ReturnEverythingToPool();
  LevelObjectsSpawner::ClearLists();
}

// The spawn calls take no level, so the current level is set before them, and the previous level's
// objects return to the pools first. LevelReady comes after SpawnCars because its listeners expect
// the cars on the board.
void LevelController::InitLevel(const Level& level) {
  SetCurrentLevel(&level);
  if (Environment() != nullptr) Environment()->Init(level, false);
  LevelPoolHandler::ReturnEverythingToPool();
  LevelObjectsSpawner::SpawnObstacles(true);
  LevelObjectsSpawner::SpawnCars(true);
  GameEvents::Current().LevelReady.Invoke(level);
  if (KeyOffered(level)) LevelObjectsSpawner::SpawnKey();
}

void LevelController::GiveTouchBack() {
  // Not into a win stage that began meanwhile (a skip in the first second): there the
  // win panel gives touch back once its coins are counted, and the level that ended
  // starts no tutorial.
  Korvane::Tween::DelayedCall(1.0f, [] {
    if (GameController::WinStage()) return;
    BoardContext::Current().touchEnabled = true;
    // The level is read when the delay ends, not captured when it starts, so this announces
    // whichever level is current by then.
    if (CurrentLevel() != nullptr) GameEvents::Current().LevelReady.Invoke(*CurrentLevel());
  });
}

// Touch closes before the cars start to come in and reopens through GiveTouchBack. The level is
// set before the routines start, since they are not given it.
void LevelController::InitLevelWithTransition(const Level& level) {
  BoardContext::Current().touchEnabled = false;
  SetCurrentLevel(&level);
  if (Environment() != nullptr) {
    if (Environment()->EnvironmentWinPanel() != nullptr) Environment()->EnvironmentWinPanel()->HideWinCanvas();
    Environment()->NewLevelTransition(level);
  }
  if (instance != nullptr) {
    instance->StartRoutine(LevelObjectsSpawner::SpawnBounceCars());
    instance->StartRoutine(LevelObjectsSpawner::SpawnBounceObstacles());
  }
  // A level with a tutorial keeps the HUD's buttons hidden: the tutorial would hide them
  // again a second later, after they could already be tapped.
  GameEvents& events = GameEvents::Current();
  // An unset tutorialExpected means no tutorial; calling an empty std::function would throw.
  if (!(events.tutorialExpected && events.tutorialExpected(level))) {
    events.SkipButtonShown.Invoke(true);
    events.ShopButtonShown.Invoke(true);
  }
  CameraController::ChangeAngleToGamePosition(level);
  GiveTouchBack();
  TrySpawnBounceKey(level);
}

// The second half of a logo start: InitLevelWithLogo has set the level, and this brings in its
// obstacles, cars and key with touch closed meanwhile.
void LevelController::LoadObstaclesAndCars() {
  BoardContext::Current().touchEnabled = false;
  if (Environment() != nullptr) Environment()->FirstTap();
  if (instance != nullptr) {
    instance->StartRoutine(LevelObjectsSpawner::SpawnBounceCars());
    instance->StartRoutine(LevelObjectsSpawner::SpawnBounceObstacles());
  }
  if (CurrentLevel() != nullptr) TrySpawnBounceKey(*CurrentLevel());
  GiveTouchBack();
}

// Compares the level counter with the one stored at the last pickup. With 7 stored, counter 7
// offers no key and counter 8 does, provided the level contains one. The stored value defaults to
// 0, so counter 0 offers none. The hint search asks the same question.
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
  // Removed before the test below, so that the last car to leave finds the list empty.
  LevelObjectsSpawner::RemoveCar(movable);
  // A level finishes once: not again from the win stage (a car of a skipped level that
  // reaches the exit), and not while a replay takes the cars off to bring them back.
  if (!LevelObjectsSpawner::IsMovablesEmpty() || GameController::WinStage() || IsReplaying()) return;
  // Comes before FinishLevel, which passes SwipeCounter::Stars to the win panel.
  SwipeCounter::Finish();  // won by play: stars and the best (a skip earns none)
  GameController::FinishLevel();
  FinishLevel();
}

// Two coins a car, held between 14 and 25. Eight cars give 16 and twelve give 24, whatever the
// level counter.
int LevelController::CoinReward(int carsCount, int currentLevelId) {
  int coins = 2 * carsCount;
  // Seven cars or fewer: 14 on an even counter, 15 on an odd one. Four cars at counter 3 make 8,
  // raised to 15.
  if (coins <= 14) coins = 14 + currentLevelId % 2;
  // Thirteen cars or more: 24 on an even counter, 25 on an odd one, so thirteen cars at counter 10
  // earn the same as twelve.
  if (coins >= 26) coins = 24 + currentLevelId % 2;
  return coins;
}

void LevelController::FinishLevel() {
  BoardContext::Current().touchEnabled = false;
  if (instance != nullptr) instance->StartRoutine(LevelObjectsSpawner::HideBounceObstacles());
  // Closing touch and hiding the obstacles need no level; everything below reads it.
  if (CurrentLevel() == nullptr) return;
  const int coins = CoinReward(CurrentLevel()->MovableObjectsCount(), GameController::CurrentLevelId());
  if (Environment() != nullptr) {
    Environment()->StartBlend(0.0f, 1.0f);
    Environment()->ShowWinPanel(*CurrentLevel(), coins, SwipeCounter::Stars());
  }
  GameEvents& events = GameEvents::Current();
  events.ReplayButtonShown.Invoke(false);
  events.SkipButtonShown.Invoke(false);
  events.ShopButtonShown.Invoke(false);
  CameraController::ChangeAngleToMenuPosition(*CurrentLevel());
  // The level ends when the cars are gone, whether or not the key was taken, so one may still be
  // out.
  LevelPoolHandler::ReturnKeysToPool();
}

// Each co_await waits for its routine to end, so the cars come back after the old ones have gone.
// The flag spans both waits; IsPlaying is false meanwhile, which also makes HintController drop a
// search under way.
engine::Routine LevelController::Replay() {
  isReplaying_ = true;
  co_await LevelObjectsSpawner::HideBounceCars();
  co_await LevelObjectsSpawner::SpawnBounceCars();
  isReplaying_ = false;
}

// True guarantees a current level: HintController dereferences it after this test without a null
// check of its own.
bool LevelController::IsPlaying() {
  return CurrentLevel() != nullptr && !GameController::StartStage() && !GameController::WinStage() && !IsReplaying();
}

void LevelController::ReplayLevel() {
  if (instance != nullptr) instance->StartRoutine(instance->Replay());
}

engine::Vector3 LevelController::GetFinishPosition(const engine::Transform* roadTransform) {
  return Environment() != nullptr ? Environment()->GetFinishPosition(roadTransform) : engine::Vector3(0.0f);
}

bool LevelController::IsOtherFinishingMovableClose(const MovableController* current) {
  return current->IsOtherFinishingCarClose();
}

// Swaps the skin in place. The new environment is built first, so a failure leaves the old one
// standing.
void LevelController::ResetEnvironment() {
  EnvironmentController* next = InstantiateEnvironment();
  if (next == nullptr) return;
  // On the start and win stages the new environment is set up from the old one, so the old one
  // must live until after this; during play the level is enough.
  if ((GameController::WinStage() || GameController::StartStage()) && Environment() != nullptr)
    next->Init(*Environment());
  else if (CurrentLevel() != nullptr)
    next->Init(*CurrentLevel(), false);
  if (Environment() != nullptr) engine::Object::Destroy(Environment()->gameObject());
  SetEnvironment(next);
}
