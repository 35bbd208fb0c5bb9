// GameController: the player's progress (settings-store values), the start / play / win
// stages, the next-level rule and the flow from one level to the next. All operations
// are static; the scene instance holds the data assets.
#pragma once

#include <memory>

#include "level/game_configurations.h"
#include "level/level_database.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "services/ads_data.h"

namespace engine {
class EventSystem;
}

class GameController final : public engine::Behaviour {
 public:
  static constexpr const char* CURRENT_LEVEL_ID_KEY = "current_level_id";
  static constexpr const char* ACTUAL_LEVEL_ID_KEY = "actual_level_id";
  static constexpr const char* CAR_SKIN_ID = "car_skin_id";
  static constexpr const char* ENVIRONMENT_SKIN_ID = "environment_skin_id";
  static constexpr const char* COINS_COUNT_ID = "coins_count_id";
  static constexpr const char* KEYS_COUNT_ID = "keys_count_id";
  static constexpr const char* NO_ADS_ID = "no_ads";
  static constexpr int DEFAULT_ENVIRONMENT_SKIN_ID = 9;

  // Scene references (the editor's fields). The scene owns the data assets through
  // these shared pointers; the game reads them and never writes.
  std::shared_ptr<const ::LevelDatabase> levelDatabase;
  std::shared_ptr<const ::GameConfigurations> gameConfigurations;
  engine::EventSystem* eventSystem = nullptr;
  bool isRelease = false;

  static GameController* instance;

  // The stages and the interstitial gate's count belong to the run, not to the scene:
  // the Game scene's reload after the consent question carries them over until its
  // launch sets them again, and a relaunch starts from the defaults.
  static bool StartStage();
  static void SetStartStage(bool value);
  static bool WinStage();
  static void SetWinStage(bool value);
  static int TurnsAfterRewardVideo();
  static void SetTurnsAfterRewardVideo(int value);

  static const ::LevelDatabase& LevelDatabase();
  static const ::GameConfigurations& GameConfigurations();
  static engine::EventSystem* EventSystem();
  static bool IsRelease();

  // Persistent values (settings store).
  static int CurrentLevelId();
  static void SetCurrentLevelId(int value);
  static int ActualLevelId();
  static void SetActualLevelId(int value);
  static int CarsSkinId();
  static void SetCarsSkinId(int value);
  static int EnvironmentSkinId();
  static void SetEnvironmentSkinId(int value);
  static int CoinsCount();
  static void SetCoinsCount(int value);
  static int KeysCount();
  static void SetKeysCount(int value);  // also updates the HUD's key slots
  static bool NoAds();

  // Flow.
  static void StartGame();
  static void StartLevel(int levelId, bool withLogo);
  static void StartLevelWithTransition(int levelId);
  static void FinishLevel();
  static void SkipLevel();
  // After a finished level's reward: the next level is chosen and saved at once, then
  // the chest room or an interstitial may come, then the next level starts.
  static void NextLevel(bool withTransition);
  // Chooses and starts the next level (SaveNextLevel, then StartNextLevel).
  static void CalculateNextLevel(bool withTransition);
  // Moves the level counters on to the next level (saved at the end of the frame).
  static void SaveNextLevel();
  // Starts the level the counters stand on.
  static void StartNextLevel(bool withTransition);
  static void ReplayLevel();
  static void PreviousLevel();
  static void FirstLevel();
  static void PrevLevelDev();
  static void FirstLevelDev();

  // Economy and skins.
  static void CollectCoins(int amount);
  static void SpendCoins(int amount);
  static void CollectKey();
  static void SpendKey(int amount);
  static void SetCarSkin(int skinId);
  static void SetEnvironmentSkin(int skinId);
  static void SwapSkins();

  // Advertising hooks.
  static void OnAdsModuleInited(AdvertisingModules advertisingModules);
  static bool ExtraInterstitialCondition();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Requests the rewarded video and, without NoAds, the interstitial (and the banner).
  static void RequestAds(bool banner);
  engine::EventToken adsInitToken_ = 0;
  engine::EventToken conditionToken_ = 0;

  // The launch sequence (before the first frame).
  void Launch();
};
