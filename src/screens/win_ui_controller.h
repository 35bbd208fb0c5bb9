// WinUIController: the level-complete screen. It shows the coins a level pays ("+N"),
// multiplies them by ten for each watched rewarded video, and on its continue control
// credits them and goes on to the next level. Reached through the hub's
// ShowLevelComplete (the amount, then the screen); no control of the game opens it (the
// HUD's pause button opens the pause screen, docs/screens.md).
//
// Its faults are mended: the amount saturates at the largest int instead of overflowing,
// a reward is credited once (leaving the screen again credits nothing), and only a
// continue from the win stage credits and moves on; elsewhere continuing just closes
// the screen and the game goes on. Without a pending
// reward the screen reads as a pause screen: no amount, no video button.
#pragma once

#include <string>

#include "screens/ui_canvas_abstract.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

class WinUIController final : public UICanvasAbstract {
 public:
  static constexpr int kVideoMultiplier = 10;
  static constexpr float kHiddenHolderY = -1800.0f;  // the content block's place off screen
  static constexpr const char* kCompleteTitle = "LEVEL COMPLETE";
  static constexpr const char* kPausedTitle = "PAUSED";

  engine::Text* coinsAmountText = nullptr;
  engine::RectTransform* tapToContinueText = nullptr;
  engine::CanvasGroup* holderCanvasGroup = nullptr;
  engine::RectTransform* holderTransform = nullptr;
  // The scene's parts that say whether a reward waits: the title, the amount with the
  // video button (shown while a reward is pending) and the pause picture (otherwise).
  engine::Text* titleText = nullptr;
  engine::GameObject* rewardBlock = nullptr;
  engine::GameObject* pauseBlock = nullptr;
  int coins = 0;

  bool IsShown() const { return shown_; }
  bool RewardPending() const { return rewardPending_; }

  void SetAmountOfCoinsText(int amountOfCoins);
  void Show() override;
  void Hide() override;
  void TapToContinue();
  void GetX10Button();
  // The rewarded video's answer (`hasWatched`: watched to the end).
  void OnX10Video(bool hasWatched);

  // `amount` times ten, held at the largest int.
  static int Multiplied(int amount);

  void Awake() override;
  void LateUpdate() override;

 private:
  void ShowAmount();
  bool shown_ = false;
  bool rewardPending_ = false;
};
