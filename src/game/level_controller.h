// LevelController: the life of one level on the board: the environment of the selected
// skin, the three ways of building a level, the start of play, the count of cars that
// reached the exit, the finish, replays, the key rule and the exit queue. All operations
// are static; the scene instance runs the frame routines and holds the replay flag.
#pragma once

#include <string>

#include "level/level.h"
#include "platform/game_object.h"

class EnvironmentController;
class MovableController;

class LevelController final : public engine::Behaviour {
 public:
  static constexpr const char* LAST_KEY_PICKUP_LEVEL_ID = "last_key_pickup_level_id";

  static LevelController* instance;
  // True while the replay routine runs (it runs on the instance, so it ends with it).
  static bool IsReplaying() { return instance != nullptr && instance->isReplaying_; }

  // Scene reference: where the environment object is made (the scene root when null).
  engine::Transform* environmentRoot = nullptr;

  // The environment on screen and the level on the board (kept in the presentation's
  // and the board's contexts, which the layers below read).
  static EnvironmentController* Environment();
  static void SetEnvironment(EnvironmentController* environment);
  static const Level* CurrentLevel();
  static void SetCurrentLevel(const Level* level);
  static int LastKypPickupLevelId();
  static void SetLastKypPickupLevelId(int value);

  // The template of an environment skin ("Environment_" + id).
  static std::string EnvironmentTemplateName(int skinId);
  // The environment skin id that is used for `requested`: itself when its template
  // exists, else the default skin 9 (logged once).
  static int ResolveEnvironmentSkinId(int requested);

  static void Init();
  static void InitLevelWithLogo(const Level& level);
  static void InitLevel(const Level& level);
  static void InitLevelWithTransition(const Level& level);
  static void LoadObstaclesAndCars();
  static void TrySpawnBounceKey(const Level& level);
  static void DestroyLevel();
  static void MovableFinished(MovableController* movable);
  static void FinishLevel();
  static void ReplayLevel();
  static engine::Vector3 GetFinishPosition(const engine::Transform* roadTransform);
  static bool IsOtherFinishingMovableClose(const MovableController* current);
  static void ResetEnvironment();

  // The coin reward of a finished level: twice the cars, 14 or 15 for small boards and
  // 24 or 25 for large ones, by the parity of the level counter.
  static int CoinReward(int carsCount, int currentLevelId);
  // Whether the level's key is offered at the current level counter.
  static bool KeyOffered(const Level& level);
  // Whether a level is being played: cars on the board, neither the start nor the win
  // stage, no replay running.
  static bool IsPlaying();

  void Awake() override;
  void OnDestroy() override;

 private:
  static EnvironmentController* InstantiateEnvironment();
  engine::Routine Replay();
  static void GiveTouchBack();

  bool isReplaying_ = false;
};
