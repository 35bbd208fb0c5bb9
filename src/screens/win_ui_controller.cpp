// WinUIController: showing, multiplying, crediting, leaving.
#include "screens/win_ui_controller.h"

#include <climits>

#include "framework/tween/tween.h"
#include "framework/tween/tween_extensions.h"
#include "game/game_controller.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/rect_transform.h"
#include "platform/application.h"
#include "platform/text.h"
#include "screens/room_placement.h"
#include "screens/ui_controller.h"
#include "services/ads_manager.h"

namespace TE = Korvane::TweenExtensions;
using Korvane::Ease;

// The canvas starts disabled, so the screen stays unseen until Show enables it.
void WinUIController::Awake() {
  UICanvasAbstract::Awake();
  UIController::RegisterScreen(UIController::HubScreen<&UIController::WinUI>("WinUI"));
  if (mainCanvas != nullptr) mainCanvas->SetEnabled(false);
}

void WinUIController::LateUpdate() {
  // Placement is repeated only while shown; Hide clears the flag first, so its slide-out runs
  // without it.
  if (shown_) PlaceInRoom(holderTransform, mainCanvas);
}

int WinUIController::Multiplied(int amount) {
  // The limits are divided before anything is multiplied, because signed overflow is undefined:
  // 214748364 gives 2147483640, while 214748365 already returns INT_MAX.
  if (amount > INT_MAX / kVideoMultiplier) return INT_MAX;
  if (amount < INT_MIN / kVideoMultiplier) return INT_MIN;
  return amount * kVideoMultiplier;
}

void WinUIController::ShowAmount() {
  if (coinsAmountText != nullptr) coinsAmountText->SetText("+" + std::to_string(coins));
}

// Call this before Show: the pending flag set here decides Show's title and blocks, and lets Hide
// credit the coins.
void WinUIController::SetAmountOfCoinsText(int amountOfCoins) {
  coins = amountOfCoins;
  rewardPending_ = true;
  ShowAmount();
}

void WinUIController::Show() {
  // An ad that is not ready is only requested, and the screen opens without waiting for it.
  if (AdsManager::IsInterstitialLoaded())
    AdsManager::ShowInterstitial([](bool) {});
  else
    AdsManager::RequestInterstitial();
  shown_ = true;
  PlaceInRoom(holderTransform, mainCanvas);
  if (titleText != nullptr) titleText->SetText(rewardPending_ ? kCompleteTitle : kPausedTitle);
  if (rewardBlock != nullptr) rewardBlock->SetActive(rewardPending_);
  if (pauseBlock != nullptr) pauseBlock->SetActive(!rewardPending_);
  if (mainCanvas != nullptr) mainCanvas->SetEnabled(true);
  if (mainPanel != nullptr) TE::DOScale(mainPanel->transform(), 1.0f, 0.5f);
  if (holderTransform != nullptr)
    TE::DOAnchoredPosition(holderTransform, engine::Vector3(1.0f, 1.0f, 0.0f), 0.5f)->SetEasing(Ease::Type::SineOut);
  if (engine::CanvasGroup* group = holderCanvasGroup) {
    // The delayed call may outlive the screen, so the group is touched only while the Ref still
    // resolves. The fade ends at 0.2 + 0.3 = 0.5 seconds, together with the slide.
    engine::Ref<WinUIController> self(this);
    Korvane::Tween::DelayedCall(0.2f, [self, group] {
      if (self.get() != nullptr) TE::DOFade(group, 1.0f, 0.3f);
    });
  }
  // Stops the earlier pulse, so repeated calls of Show do not stack routines.
  StopAllRoutines();
  StartRoutine(TapToPlayScale(tapToContinueText));
}

void WinUIController::Hide() {
  shown_ = false;
  if (mainPanel != nullptr) TE::DOScale(mainPanel->transform(), 0.0f, 0.5f);
  if (holderCanvasGroup != nullptr) TE::DOFade(holderCanvasGroup, 0.0f, 0.3f);
  if (holderTransform != nullptr) {
    // The callback captures the canvas rather than this screen. The canvas stays enabled until the
    // slide ends, or the slide would not be seen.
    engine::Canvas* canvas = mainCanvas;
    TE::DOAnchoredPosition(holderTransform, engine::Vector3(0.0f, kHiddenHolderY, 0.0f), 0.5f)
        ->SetEasing(Ease::Type::SineIn)
        ->OnComplete([canvas] {
          if (canvas != nullptr) canvas->SetEnabled(false);
        });
  } else if (mainCanvas != nullptr) {
    mainCanvas->SetEnabled(false);
  }
  StopAllRoutines();
  // Only a level that is won moves on, and its reward is credited once.
  if (!GameController::WinStage() || !rewardPending_) return;
  // The flag and the amount are cleared before the calls below, so a Hide reached from inside them
  // cannot credit the same coins twice.
  rewardPending_ = false;
  const int amount = coins;
  coins = 0;
  GameController::CollectCoins(amount);
  GameController::NextLevel(true);
}

void WinUIController::TapToContinue() {
  // A tap while the screen slides out is not a second continue. NextLevel(true) opens
  // the chest room by itself when three keys are held, so no second key check here.
  if (shown_) Hide();
}

void WinUIController::GetX10Button() {
  if (!shown_ || !rewardPending_ || !AdsManager::IsRewardBasedVideoLoaded()) return;
  engine::Ref<WinUIController> self(this);
  // The video can outlast the screen, so its answer goes through a Ref and is dropped if the
  // screen is gone.
  AdsManager::ShowRewardBasedVideo([self](bool hasWatched) {
    if (WinUIController* screen = self.get()) screen->OnX10Video(hasWatched);
  });
}

void WinUIController::OnX10Video(bool hasWatched) {
  // A video that ends after the reward was credited multiplies nothing.
  if (!hasWatched || !rewardPending_) return;
  // The reward stays pending, so further videos multiply the new amount: 50 becomes 500, then
  // 5000.
  coins = Multiplied(coins);
  ShowAmount();
}
