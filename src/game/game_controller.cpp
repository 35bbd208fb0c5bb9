// GameController: launch, stages, the next-level rule, counters, coins, keys and skins.
#include "game/game_controller.h"

#include <string>

#include "board/board_context.h"
#include "board/level_objects_spawner.h"
#include "board/level_pool_handler.h"
#include "framework/settings/game_settings_prefs.h"
#include "game/game_events.h"
#include "game/level_controller.h"
#include "platform/app.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/random.h"
#include "presentation/camera_controller.h"
#include "services/ads_manager.h"
#include "services/analytics_controller.h"
#include "sound/game_audio_controller.h"

using Korvane::GameSettingsPrefs;

// Runs the game from launch through the start and win stages to the next level, and gives other
// code static access to the saved counters. Launch picks a valid level and starts it, StartGame
// begins play, FinishLevel marks the win, and NextLevel saves progress before it starts the
// following level. Counters and skins live in the settings store and the stage flags in the
// running App, so neither is lost with the scene object. Two level numbers are kept: the current
// one measures progress and may pass the database's end, the actual one is an index into the
// database.
GameController* GameController::instance = nullptr;

namespace {

// The flow's state of the running App. The Game scene is rebuilt after the consent
// question (settings, the "GDPR" scene, back to "Game"), and the stages stand as they
// were until the new scene's launch sets them; a relaunch starts before the first tap,
// with the interstitial gate open (5 before the first frame).
struct FlowState final : engine::AppModule {
  bool startStage = false;
  bool winStage = false;
  int turnsAfterRewardVideo = 5;
  // Limits the single-level warning to once for each running App.
  bool singleLevelLogged = false;
};

// Needs a running App, since current() is dereferenced without a test. The module is made on first
// use and starts with the defaults above.
FlowState& Flow() { return *engine::App::current()->GetOrAddModule<FlowState>(); }

// Returned by reference, so the object must outlive the call; the function-local static gives it
// that lifetime.
const ::LevelDatabase& EmptyDatabase() {
  static const ::LevelDatabase empty;
  return empty;
}
const ::GameConfigurations& DefaultConfigurations() {
  static const ::GameConfigurations defaults;
  return defaults;
}

}  // namespace

// Gives a usable reference even with no controller alive or no database assigned, so callers need
// no null test.
const ::LevelDatabase& GameController::LevelDatabase() {
  return instance != nullptr && instance->levelDatabase ? *instance->levelDatabase : EmptyDatabase();
}
const ::GameConfigurations& GameController::GameConfigurations() {
  return instance != nullptr && instance->gameConfigurations ? *instance->gameConfigurations : DefaultConfigurations();
}
engine::EventSystem* GameController::EventSystem() { return instance != nullptr ? instance->eventSystem : nullptr; }
bool GameController::IsRelease() { return instance != nullptr && instance->isRelease; }

bool GameController::StartStage() { return Flow().startStage; }
void GameController::SetStartStage(bool value) { Flow().startStage = value; }
bool GameController::WinStage() { return Flow().winStage; }
void GameController::SetWinStage(bool value) { Flow().winStage = value; }
int GameController::TurnsAfterRewardVideo() { return Flow().turnsAfterRewardVideo; }
void GameController::SetTurnsAfterRewardVideo(int value) { Flow().turnsAfterRewardVideo = value; }

int GameController::CurrentLevelId() { return GameSettingsPrefs::Get<int>(CURRENT_LEVEL_ID_KEY); }
void GameController::SetCurrentLevelId(int value) { GameSettingsPrefs::Set(CURRENT_LEVEL_ID_KEY, value); }
int GameController::ActualLevelId() { return GameSettingsPrefs::Get<int>(ACTUAL_LEVEL_ID_KEY); }
void GameController::SetActualLevelId(int value) { GameSettingsPrefs::Set(ACTUAL_LEVEL_ID_KEY, value); }
int GameController::CarsSkinId() { return GameSettingsPrefs::Get<int>(CAR_SKIN_ID); }
void GameController::SetCarsSkinId(int value) { GameSettingsPrefs::Set(CAR_SKIN_ID, value); }
int GameController::EnvironmentSkinId() { return GameSettingsPrefs::Get<int>(ENVIRONMENT_SKIN_ID); }
void GameController::SetEnvironmentSkinId(int value) { GameSettingsPrefs::Set(ENVIRONMENT_SKIN_ID, value); }
int GameController::CoinsCount() { return GameSettingsPrefs::Get<int>(COINS_COUNT_ID); }
void GameController::SetCoinsCount(int value) {
  // Stored before the event is raised, so a listener that reads CoinsCount() sees the new total.
  GameSettingsPrefs::Set(COINS_COUNT_ID, value);
  GameEvents::Current().CoinsChanged.Invoke(value);  // the HUD's counter shows every change
}
int GameController::KeysCount() { return GameSettingsPrefs::Get<int>(KEYS_COUNT_ID); }
void GameController::SetKeysCount(int value) {
  GameSettingsPrefs::Set(KEYS_COUNT_ID, value);
  GameEvents::Current().KeysChanged.Invoke(value);
}
bool GameController::NoAds() { return GameSettingsPrefs::Get<bool>(NO_ADS_ID); }

void GameController::Awake() {
  instance = this;
  SetTurnsAfterRewardVideo(5);
  // Passed as a function, so the switch is looked up through the live controller when asked and
  // reads false when there is none.
  AnalyticsController::SetReleaseSwitch([] { return GameController::IsRelease(); });
}

void GameController::OnEnable() {
  adsInitToken_ = AdsManager::OnAdsModuleInitializedEvent().Add([](AdvertisingModules m) { OnAdsModuleInited(m); });
  conditionToken_ = AdsManager::ExtraInterstitialReadyConditions().Add([] { return ExtraInterstitialCondition(); });
}

// Undoes OnEnable with the tokens it kept. Without this, a rebuilt scene would add its handlers on
// top of the old ones, and ads would be requested more than once.
void GameController::OnDisable() {
  AdsManager::OnAdsModuleInitializedEvent().Remove(adsInitToken_);
  AdsManager::ExtraInterstitialReadyConditions().Remove(conditionToken_);
}

void GameController::RequestAds(bool banner) {
  // Reward videos are requested even for players with NoAds; the interstitial and the banner are
  // not.
  AdsManager::RequestRewardBasedVideo();
  if (NoAds()) return;
  AdsManager::RequestInterstitial();
  if (banner) AdsManager::ShowBanner();
}

void GameController::OnAdsModuleInited(AdvertisingModules advertisingModules) {
  if (advertisingModules == AdvertisingModules::AdMob) RequestAds(true);
}

bool GameController::ExtraInterstitialCondition() {
  if (NoAds()) {
    engine::Log::Info("[AdsManager]: Custom condition - ads is disabled");
    return false;
  }
  engine::Log::Info(std::to_string(TurnsAfterRewardVideo()));
  // The gate opens at 5: a count of 4 still blocks interstitials, while the starting value of 5
  // lets them through.
  if (TurnsAfterRewardVideo() > 4) return true;
  engine::Log::Info("[AdsManager]: Custom condition - TurnsAfterRewardVideo <= 4");
  return false;
}

void GameController::Start() { Launch(); }

void GameController::OnDestroy() {
  // In a scene rebuild the new controller may already have claimed the pointer, which must then
  // stay.
  if (instance == this) instance = nullptr;
}

void GameController::Launch() {
  // Set before anything else because the static getters used below, such as LevelDatabase(), read
  // through it.
  instance = this;
  SetTurnsAfterRewardVideo(5);
  LevelController::Init();
  const int count = LevelDatabase().LevelsCount();
  if (count == 0) {
    // The loader has logged why; the scene shows the message on screen.
    engine::Log::Error("[GameController]: there is no valid level to play");
  } else {
    const int saved = ActualLevelId();
    // With 10 levels, a saved 12 is played as 9 and a saved -3 as 0.
    if (saved < 0 || saved >= count) {
      // A database that shrank between versions (or a damaged value): play a valid level.
      const int clamped = saved < 0 ? 0 : count - 1;
      engine::Log::Warning("[GameController]: saved level " + std::to_string(saved) + " is outside the level database (" +
                           std::to_string(count) + " levels); playing level " + std::to_string(clamped));
      // Written back so later readers of the index also get a valid one. The progress number is
      // left as it was.
      SetActualLevelId(clamped);
    }
    // The logo is asked for explicitly because the start stage flag is not set until further down.
    StartLevel(ActualLevelId(), true);
  }
  // Sent even when no level could be started, so listeners still receive the saved key count.
  GameEvents::Current().KeysChanged.Invoke(KeysCount());
  GameEvents::Current().ShopOfferChanged.Invoke();
  // The ads may have been initialised before this scene subscribed, as after a rebuild, and then
  // the event cannot be counted on to start these requests.
  if (AdsManager::IsInititalized()) RequestAds(true);
  SetStartStage(true);
  SetWinStage(false);
  engine::QualitySettings::SetVSyncCount(1);
}

void GameController::StartGame() {
  // Without a level the start stage stays on and nothing is loaded.
  if (LevelController::CurrentLevel() == nullptr) return;
  SetStartStage(false);
  LevelController::LoadObstaclesAndCars();
  GameEvents::Current().SkipButtonShown.Invoke(true);
  CameraController::ChangeAngleToGamePosition(*LevelController::CurrentLevel());
}

void GameController::StartLevel(int levelId, bool withLogo) {
  const Level* level = LevelDatabase().GetLevel(levelId);
  if (level == nullptr) {
    engine::Log::Error("[GameController]: level " + std::to_string(levelId) + " does not exist");
    return;
  }
  if (withLogo)
    LevelController::InitLevelWithLogo(*level);
  else
    LevelController::InitLevel(*level);
  CameraController::Init(*level);
  // Listeners get the progress number, not levelId; the two part once levels are drawn at random.
  GameEvents::Current().LevelChanged.Invoke(CurrentLevelId());
}

void GameController::StartLevelWithTransition(int levelId) {
  const Level* level = LevelDatabase().GetLevel(levelId);
  if (level == nullptr) {
    engine::Log::Error("[GameController]: level " + std::to_string(levelId) + " does not exist");
    return;
  }
  LevelController::InitLevelWithTransition(*level);
  GameEvents::Current().LevelChanged.Invoke(CurrentLevelId());
  SetWinStage(false);
}

void GameController::FinishLevel() {
  SetWinStage(true);
  GameAudioController::VibrateLevelFinish();
  AnalyticsController::SendLevelCompleteEvent(CurrentLevelId());
}

void GameController::SkipLevel() {
  // A level finishes once: a skip from the win stage, during the start stage or while
  // a replay rebuilds the cars is ignored.
  if (WinStage() || StartStage() || LevelController::IsReplaying() || LevelController::CurrentLevel() == nullptr) return;
  // The routine needs a live controller to run on; without one the level is still finished, only
  // without this step.
  if (instance != nullptr) instance->StartRoutine(LevelObjectsSpawner::HideBounceCars());
  LevelController::FinishLevel();
  // This is the class's own FinishLevel, which follows the level controller's. It sets the win
  // stage, so a second skip returns at the top.
  FinishLevel();
}

void GameController::NextLevel(bool withTransition) {
  // The finished level is saved as finished, in the frame that pays its reward, before
  // anything that can be interrupted: a kill in the chest room or during an interstitial
  // neither replays the level nor pays it again.
  SaveNextLevel();
  // Three keys open the chest room, whose close goes on to the next level; otherwise an
  // interstitial when one is loaded, or straight on. The chest room never comes with an
  // interstitial.
  GameEvents& events = GameEvents::Current();
  if (KeysCount() >= 3 && events.chestRoomAvailable && events.chestRoomAvailable()) {
    // Spent before the room opens, so the same three keys cannot open it twice: 4 keys leave 1.
    SpendKey(3);
    events.openChestRoom(CoinsCount(), [withTransition] { StartNextLevel(withTransition); });
  } else if (AdsManager::IsInterstitialLoaded()) {
    // The callback's flag is ignored, so play goes on to the next level whichever value it brings.
    AdsManager::ShowInterstitial([withTransition](bool) { StartNextLevel(withTransition); });
  } else {
    // Nothing was loaded this time; asking now gives a later level the chance to show one.
    AdsManager::RequestInterstitial();
    StartNextLevel(withTransition);
  }
  // Asks for fresh ads whichever branch ran, and passes false so that the banner is not shown
  // again at each level.
  if (AdsManager::IsInititalized()) RequestAds(false);
}

// The same save and start as NextLevel, without the chest room, the interstitial or the ad
// requests.
void GameController::CalculateNextLevel(bool withTransition) {
  SaveNextLevel();
  StartNextLevel(withTransition);
}

void GameController::SaveNextLevel() {
  const int count = LevelDatabase().LevelsCount();
  if (count == 0) return;
  SetCurrentLevelId(CurrentLevelId() + 1);
  // With 10 levels, going from 8 to 9 plays index 9, the last in order; going from 9 to 10 begins
  // the random draws.
  if (CurrentLevelId() < count) {
    SetActualLevelId(CurrentLevelId());
  } else if (count < 2) {
    // No other level to draw: the one level is played again.
    if (!Flow().singleLevelLogged) {
      engine::Log::Warning("[GameController]: the level database holds a single level; it is played again");
      Flow().singleLevelLogged = true;
    }
    SetActualLevelId(0);
  } else {
    // Redraws until the index differs, so a level does not follow itself. The loop can end because
    // count is at least 2 here; the branch above handles a single level.
    const int previous = ActualLevelId();
    int next = previous;
    while (next == previous) next = engine::Random::Range(0, count);
    SetActualLevelId(next);
  }
}

void GameController::StartNextLevel(bool withTransition) {
  if (LevelDatabase().LevelsCount() == 0) return;
  // Sent here, not in SaveNextLevel, so the start is reported once the chest room or interstitial
  // is over.
  AnalyticsController::SendLevelStartEvent(CurrentLevelId());
  BoardContext::Current().canReplay = false;
  if (withTransition)
    StartLevelWithTransition(ActualLevelId());
  else
    StartLevel(ActualLevelId(), StartStage());
}

void GameController::ReplayLevel() {
  // A replay makes sense only during play: it is ignored before the first tap, after a win and
  // while another replay is running.
  if (LevelController::IsReplaying() || WinStage() || StartStage()) return;
  LevelController::ReplayLevel();
}

void GameController::PreviousLevel() {
  // Both numbers end up equal, so stepping back from index 4 at progress 27 gives 3 and 3. At
  // index 0 neither changes and the same level starts again.
  if (ActualLevelId() > 0) {
    SetActualLevelId(ActualLevelId() - 1);
    SetCurrentLevelId(ActualLevelId());
  }
  StartLevel(ActualLevelId(), StartStage());
}

void GameController::FirstLevel() {
  SetActualLevelId(0);
  SetCurrentLevelId(0);
  StartLevel(0, StartStage());
}

void GameController::PrevLevelDev() {
  // The level on the board is cleared first, while the saved numbers still belong to it.
  LevelController::DestroyLevel();
  PreviousLevel();
}

void GameController::FirstLevelDev() {
  LevelController::DestroyLevel();
  FirstLevel();
}

void GameController::CollectCoins(int amount) {
  // Saturates instead of overflowing: a total beyond the int range would turn negative.
  const long long total = static_cast<long long>(CoinsCount()) + amount;
  // A total of 2147483600 plus 100 is stored as 2147483647.
  SetCoinsCount(total > 2147483647LL ? 2147483647 : static_cast<int>(total));
  // Raised after the new total is stored, so a listener comparing prices with the coins reads the
  // right amount.
  GameEvents::Current().ShopOfferChanged.Invoke();
}

void GameController::SpendCoins(int amount) {
  SetCoinsCount(CoinsCount() - amount);
  GameEvents::Current().ShopOfferChanged.Invoke();
}

void GameController::CollectKey() {
  SetKeysCount(KeysCount() + 1);
  // Records the progress number rather than the database index, so a level drawn again later
  // counts as a different one.
  LevelController::SetLastKypPickupLevelId(CurrentLevelId());
}

void GameController::SpendKey(int amount) { SetKeysCount(KeysCount() - amount); }

void GameController::SetCarSkin(int skinId) {
  SetCarsSkinId(skinId);
  // The skin is saved first, so whatever the reset rebuilds can already read the new id.
  LevelPoolHandler::ResetMovableSkinPools();
}

void GameController::SetEnvironmentSkin(int skinId) {
  SetEnvironmentSkinId(skinId);
  LevelController::ResetEnvironment();
  // The argument is true only during play, between the first tap and the win.
  LevelPoolHandler::ResetObstaclesSkinPools(!StartStage() && !WinStage());
}

void GameController::SwapSkins() {
  // Skin 0 becomes 1, and every other skin goes back to 0.
  SetCarsSkinId(CarsSkinId() == 0 ? 1 : 0);
  LevelPoolHandler::ResetMovableSkinPools();
}
