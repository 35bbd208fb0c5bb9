// GameUIController: HUD texts, key slots, button slides and handlers.
#include "screens/game_ui_controller.h"

#include <string>

#include "framework/tween/tween_extensions.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game/swipe_counter.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "screens/ui_controller.h"
#include "screens/ui_touch_handler.h"
#include "services/ads_manager.h"
#include "services/analytics_controller.h"
#include "sound/game_audio_controller.h"

namespace TE = Korvane::TweenExtensions;
using Korvane::Ease;

void GameUIController::Awake() {
  UICanvasAbstract::Awake();
  PlaceSafeArea();
  sizeToken_ = engine::Screen::sizeChanged().Add([this] {
    UIController::ForgetSafeArea();
    PlaceSafeArea();
  });
}

void GameUIController::OnDestroy() { engine::Screen::sizeChanged().Remove(sizeToken_); }

void GameUIController::PlaceSafeArea() {
  if (safeAreaPanel != nullptr) safeAreaPanel->SetAnchoredPosition({0.0f, -UIController::SafeAreaTopOffset()});
}

std::string GameUIController::SwipesLine(int swipes, int par, int best) {
  std::string line = "SWIPES " + std::to_string(swipes) + " / PAR " + std::to_string(par);
  if (best > 0) line += "   BEST " + std::to_string(best);
  return line;
}

void GameUIController::Update() {
  if (swipesText == nullptr) return;
  // The text changes with a swipe, an undo or a new level, not every frame.
  const int swipes = SwipeCounter::Swipes(), par = SwipeCounter::Par(), best = SwipeCounter::Best();
  if (swipes == shownSwipes_ && par == shownPar_ && best == shownBest_) return;
  shownSwipes_ = swipes;
  shownPar_ = par;
  shownBest_ = best;
  swipesText->SetText(par > 0 ? SwipesLine(swipes, par, best) : "");
}

void GameUIController::SetLevelText(int level) {
  if (levelText != nullptr) levelText->SetText("LEVEL " + std::to_string(level + 1));
}

void GameUIController::SetCoinsAmount(int coinsAmount) {
  if (coinsAmountText != nullptr) coinsAmountText->SetText(std::to_string(coinsAmount));
}

void GameUIController::SetKeysAmount(int keysAmount) {
  for (int i = 0; i < 3; ++i) {
    engine::Image* slot = keys[i];
    if (slot == nullptr) continue;
    const engine::Color target = i < keysAmount ? activeKeyColor : inactiveKeyColor;
    if (slot->color() == target) continue;
    slot->transform()->SetLocalScale(engine::vec3::zero);
    TE::DOColor(slot, target, 0.3f);
  }
  StopAllRoutines();
  StartRoutine(KeysCorutine(keysAmount != 3));
}

engine::Routine GameUIController::KeysCorutine(bool hide) {
  for (engine::Image* slot : keys) {
    if (slot != nullptr) TE::DOScale(slot->transform(), 1.0f, 0.5f)->SetEasing(Ease::Type::BackOut);
    co_await engine::Seconds(0.1f);
  }
  co_await engine::Seconds(1.0f);
  if (hide) {
    for (engine::Image* slot : keys) {
      if (slot != nullptr) TE::DOScale(slot->transform(), 0.0f, 0.5f)->SetEasing(Ease::Type::BackIn);
      co_await engine::Seconds(0.1f);
    }
    co_return;
  }
  for (;;) co_await KeysBounce();
}

engine::Routine GameUIController::KeysBounce() {
  for (engine::Image* slot : keys) {
    if (slot != nullptr) {
      engine::Transform* t = slot->transform();
      TE::DOScale(t, 1.2f, 0.75f)->SetEasing(Ease::Type::SineInOut)->OnComplete([t] {
        TE::DOScale(t, 1.0f, 0.75f)->SetEasing(Ease::Type::SineInOut);
      });
    }
    co_await engine::Seconds(0.2f);
  }
  co_await engine::Seconds(2.0f);
}

void GameUIController::CheckShop() {
  if (shopRedCircle == nullptr) return;
  // A locked car skin is offered first, then a locked environment skin; the marker shows
  // when the coins pay for it.
  const int price = offeredSkinPrice ? offeredSkinPrice() : -1;
  shopRedCircle->SetActive(price >= 0 && GameController::CoinsCount() >= price);
}

void GameUIController::Slide(engine::Button* button, engine::Vector2 target) {
  if (button == nullptr) return;
  engine::RectTransform* rect = engine::RectTransform::Of(button->gameObject());
  if (rect != nullptr)
    TE::DOAnchoredPosition(rect, engine::Vector3(target, 0.0f), kSlideDuration)->SetEasing(Ease::Type::QuadOut);
}

void GameUIController::SetReplayButtonVisibility(bool isShown) {
  Slide(replayButton, isShown ? kReplayShown : kReplayHidden);
}
void GameUIController::SetSkipButtonVisibility(bool isShown) { Slide(skipButton, isShown ? kSkipShown : kSkipHidden); }
void GameUIController::ShowShopButton() { Slide(shopButton, kShopShown); }
void GameUIController::HideShopButton() { Slide(shopButton, kShopHidden); }

void GameUIController::ReplayButton() {
  if (!UITouchHandler::CanReplay()) return;
  AnalyticsController::SendLevelFailEvent(GameController::CurrentLevelId());
  GameController::ReplayLevel();
  SetReplayButtonVisibility(false);
  GameAudioController::PlayButtonAudio();
}

void GameUIController::SkipButton() {
  GameAudioController::PlayButtonAudio();
  // Without a video ready the manager never calls back and the level goes on unchanged.
  AdsData* settings = AdsManager::Settings();
  if (settings == nullptr) return;
  engine::Ref<GameUIController> self(this);
  AdsManager::ShowRewardBasedVideo(settings->rewardedVideoType, [self](bool hasWatched) {
    if (GameUIController* hud = self.get()) hud->OnSkipVideo(hasWatched);
  });
}

void GameUIController::OnSkipVideo(bool hasWatched) {
  if (!hasWatched) return;
  GameController::TurnsAfterRewardVideo = 0;
  GameController::SkipLevel();
}

void GameUIController::ShopButton() {
  GameAudioController::PlayButtonAudio();
  if (openStore) openStore();
}

void GameUIController::PauseButton() { UIController::ShowPauseMenu(); }

void GameUIController::FirstLevelButton() {
  if (!GameController::WinStage) GameController::FirstLevelDev();
}
void GameUIController::PreviousLevel() {
  if (!GameController::WinStage) GameController::PrevLevelDev();
}
void GameUIController::NextLevelButton() {
  if (GameController::WinStage) return;
  LevelController::DestroyLevel();
  GameController::NextLevel(false);
}
void GameUIController::HideButton() {
  GameController::CollectCoins(1000);
  if (devPanel != nullptr) devPanel->gameObject()->SetActive(false);
}
