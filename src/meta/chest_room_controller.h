// ChestRoomController: the bonus screen after three keys. A row of closed chests, the
// grand prize on top (a locked skin, or a pile of 500 coins when every skin is owned),
// the coin balance and three key slots. Each tap on a chest spends a room key and opens
// it: coins, or at most once per visit the grand prize. When the keys are gone, three
// more are offered once for a rewarded video; then the room closes and the game goes on
// with the close action (the next level).
//
// What a chest holds is decided, credited and saved in the frame of the tap, drawn from
// the room's own random stream (the grand prize too): the same at every frame rate. The room
// keys a visit has not spent yet are kept in the prefs ("chest_room_keys_left"): a run
// that ends inside the room gives them back as keys at the next start, so the three keys
// paid for the visit are never lost. The first grand prize ever won sets
// "chest_room_launched" (WAS_CHEST_ROOM_LAUNCHED) to 1.
#pragma once

#include <functional>
#include <vector>

#include "framework/tween/tween_case.h"
#include "meta/chest_room_settings.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/random.h"
#include "screens/ui_canvas_abstract.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine
namespace Korvane {
class BaseButton;
}

namespace Korvane::UI {

class ChestUIBehaviour;
class StoreProduct;

class ChestRoomController final : public UICanvasAbstract {
 public:
  static constexpr const char* WAS_CHEST_ROOM_LAUNCHED = "chest_room_launched";
  static constexpr const char* ROOM_KEYS_LEFT = "chest_room_keys_left";
  static constexpr int kGrandPrizeCoins = 500;

  static ChestRoomController* instance;

  // Tuning (ChestRoomSettings: assets/chest_room.json).
  float mainPrizeChance = 0.1f;
  std::vector<int> coinsRewardsList;
  int extraKeysAmount = 3;
  bool firstLaunchMainPrizeWinGuarantee = true;
  float keyScaleTime = 1.0f;
  engine::Vector3 maxKeyScale{1.25f, 1.25f, 1.25f};
  void ApplySettings(const ChestRoomSettings& settings);

  // Scene references.
  engine::RectTransform* holderTransform = nullptr;
  engine::CanvasGroup* holderCanvasGroup = nullptr;
  engine::Text* coinsText = nullptr;
  engine::RectTransform* coinsPanel = nullptr;
  std::vector<ChestUIBehaviour*> chestsBehavioursArray;
  engine::GameObject* extraKeysPanelObject = nullptr;
  engine::CanvasGroup* extraKeysPanelCanvasGroup = nullptr;
  BaseButton* closeChestRoomButton = nullptr;
  engine::GameObject* keysContainerObject = nullptr;
  engine::CanvasGroup* keysPanelCanvasGroup = nullptr;
  engine::Image* leftKeyImage = nullptr;
  engine::Image* middleKeyImage = nullptr;
  engine::Image* rightKeyImage = nullptr;
  engine::Text* chooseChestText = nullptr;
  std::string keySprite, keyUncollectedSprite;
  engine::Color keyColor{1.0f, 0.76f, 0.0f, 1.0f};
  engine::Color keyUncollectedColor{0.3f, 0.3f, 0.4f, 1.0f};
  engine::GameObject* mainPrizeCoins = nullptr;
  engine::RectTransform* topPrizeShine = nullptr;
  engine::Image* mainPrizeImage = nullptr;

  static BaseButton* CloseButton() { return instance != nullptr ? instance->closeChestRoomButton : nullptr; }
  static bool IsChestRoomOpened();
  static int KeysLeft() { return instance != nullptr ? instance->keysLeft : 0; }
  static int CoinsAmount() { return instance != nullptr ? instance->coinsAmount : 0; }
  static bool ExtraKeysUsed() { return instance != nullptr && instance->extraKeysUsed; }
  static bool IsTopPrizeOwned() { return instance != nullptr && instance->isTopPrizeOwned; }
  static bool WasLaunched() { return instance != nullptr && instance->wasLaunched; }
  static StoreProduct* MainPrize() { return instance != nullptr ? instance->mainPrize : nullptr; }

  // The entry from GameController::NextLevel, which has spent three keys: the coin
  // count, the grand prize (null when nothing is locked) and the action that starts the
  // next level once the room has closed.
  static void OpenChestRoom(int currentCoinsAmount, StoreProduct* prize, std::function<void()> onCloseDelegate);
  // A locked skin for the next visit's grand prize, from the room's stream (null when
  // nothing is locked or there is no room).
  static StoreProduct* DrawGrandPrize();
  // 20 coins, no prize, no close action; spends no keys of the player's.
  static void OpenChestRoomDev();
  static void OnChestClick(ChestUIBehaviour* chestRef);
  // Does nothing while room keys are left, or once closing has begun.
  static void CloseChestRoom();
  void CloseChestRoomButton();
  void GetExtraKeysButton();
  void GetExtraKeys();
  void AddExtraKeys(int amount);

  void Show() override;
  void Hide() override;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Open(int currentCoinsAmount, StoreProduct* prize, std::function<void()> onCloseDelegate, bool paidVisit);
  engine::Image* ActiveKey() const;
  void RunKeyScaleAnimation(engine::Image* image);
  void StopKeyScaleAnimation();
  // The key slots fade out and the video offer in (toOffer), or the way back once the
  // extra keys are granted. The close button works exactly while no room key is left.
  void SwapKeysAndOffer(bool toOffer);
  void SetCoinsText();
  void StoreKeysLeft();
  int RandomCoinsReward();
  engine::Routine ShineRoutine();

  TweenHandle keyScaleAnimTween;
  TweenHandle delayedCloseTween;
  int keysLeft = 0;
  int coinsAmount = 0;
  bool extraKeysUsed = false;
  bool isTopPrizeOwned = false;
  bool wasLaunched = false;
  bool closing = false;
  // The visit was paid for with the player's keys (not the developer entry).
  bool paidVisit = false;
  StoreProduct* mainPrize = nullptr;
  std::function<void()> OnCloseDelegate;
  // Drawn only by the room: per-frame effects draw from the shared generator as often as
  // there are frames, which would make the prizes depend on the frame rate.
  engine::Pcg32 prizes_;
};

}  // namespace Korvane::UI
