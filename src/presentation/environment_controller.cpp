// EnvironmentController: layout per board size, transitions, the pattern blend, the win
// sequence and the exit points.
#include "presentation/environment_controller.h"

#include "board/board_context.h"
#include "board/coins_rain.h"
#include "framework/tween/tween_extensions.h"
#include "platform/canvas_group.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/physics.h"
#include "presentation/color_controller.h"
#include "presentation/environment_start_panel.h"
#include "presentation/environment_win_panel.h"
#include "presentation/presentation_context.h"
#include "services/ads_manager.h"
#include "services/analytics_controller.h"
#include "sound/game_audio_controller.h"

namespace TE = Korvane::TweenExtensions;
using engine::Vector3;
using Korvane::Ease;

// Fits the scenery round the board to each board size and carries a won level from the coin rain
// to its reward. LayoutFor computes target positions and scales; Init applies them at once,
// NewLevelTransition tweens to them, and the copying Init takes over the current state of another
// environment. Awake must run first, as it fetches the panels the other methods use. ShowWinPanel
// opens the win sequence, CollectCoin counts it up, and rewardCredited_ keeps the later paths from
// crediting twice. RoadBeyond and GetFinishPosition together turn a point past the edge into an
// exit position.
const int EnvironmentController::TILING_ID = engine::Shader::PropertyToID("_Tiling");
// Both ids are resolved by name once, at static initialisation, so the blend passes an int each
// frame instead of a string.
const int EnvironmentController::BLEND_ID = engine::Shader::PropertyToID("_BlendCoef");

// Where each moved element goes for a board, as the layout table has it.
struct EnvironmentController::Layout {
  struct Entry {
    engine::Transform* transform;
    Vector3 position;
    bool local;          // a local position (the borders keep one component)
    // When false, scale holds only a zero vector and must not be applied.
    bool hasScale;
    Vector3 scale;
  };
  // Exactly as many slots as LayoutFor has add calls, and add does not check the bound: a further
  // element needs a larger array.
  Entry entries[13];
  int count = 0;
  engine::Vector4 tiling{0.0f};
};

void EnvironmentController::Awake() {
  winPanel_ = GetComponent<::EnvironmentWinPanel>();
  startPanel_ = GetComponent<::EnvironmentStartPanel>();
}

// Builds the targets without moving anything, so the instant and the animated paths share one
// table. Unassigned transforms are dropped by add, so count can be below the array size.
EnvironmentController::Layout EnvironmentController::LayoutFor(engine::Vector2Int size, bool transition) const {
  const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
  Layout layout;
  const auto add = [&layout](engine::Transform* t, Vector3 p, bool local, bool hasScale, Vector3 s) {
    if (t != nullptr) layout.entries[layout.count++] = {t, p, local, hasScale, s};
  };
  // The borders keep their own offset on one axis and are centred on the board along the other.
  // The null test is needed because the argument is evaluated before add can drop the element.
  const auto keepX = [](engine::Transform* t, float z) { return Vector3(t != nullptr ? t->localPosition().x : 0.0f, 0.0f, z); };
  const auto keepZ = [](engine::Transform* t, float x) { return Vector3(x, 0.0f, t != nullptr ? t->localPosition().z : 0.0f); };
  add(topEnvironment, {0.0f, 0.0f, h + 5.0f}, false, false, {});
  add(rightEnvironment, {w + 5.0f, 0.0f, h}, false, false, {});
  add(bottomEnvironment, {w, 0.0f, -5.0f}, false, false, {});
  add(leftBorder, keepX(leftBorder, h * 0.5f), true, true, {h - 1.5f, 1.0f, 1.0f});
  add(rightBorder, keepX(rightBorder, h * 0.5f), true, true, {h - 1.5f, 1.0f, 1.0f});
  add(topBorder, keepZ(topBorder, w * 0.5f), true, true, {w - 1.5f, 1.0f, 1.0f});
  add(bottomBorder, keepZ(bottomBorder, w * 0.5f), true, true, {w - 1.5f, 1.0f, 1.0f});
  add(topRoad, {-0.25f, 0.0f, h + 0.25f}, false, false, {});
  add(rightRoad, {w + 0.25f, 0.0f, h + 0.25f}, false, false, {});
  add(bottomRoad, {w + 0.25f, 0.0f, -0.25f}, false, false, {});
  // The strips are w + 0.5 wide, the distance from -0.25 to w + 0.25, so they reach a quarter unit
  // past the board on both sides.
  add(bottomParking, {w + 0.25f, 0.0f, 4.75f}, false, true, {w + 0.5f, 1.0f, 5.0f});
  // The middle strip fills what the two 5-deep strips leave: h - 9.5 between z 4.75 and h - 4.75,
  // plus a small overlap that hides the seams. For h = 12 that is 2.5 + 0.04 = 2.54. Below 10 rows
  // nothing is left, so only the sliver remains rather than a negative scale.
  const float middle = h >= 10.0f ? h - 9.5f + (transition ? 0.05f : 0.04f) : (transition ? 0.05f : 0.04f);
  add(middleParking, {-0.25f, 0.01f, 4.73f}, false, true, {w + 0.5f, 1.0f, middle});
  add(topParking, {-0.25f, 0.0f, h - 5.0f + 0.25f}, false, true, {w + 0.5f, 1.0f, 5.0f});
  // Integer division on purpose of whole repeats: a board 7 wide gets 7 / 3 = 2 tiles, not 2.33.
  layout.tiling = engine::Vector4(static_cast<float>(size.x / 3), 1.0f, 0.0f, 0.0f);
  return layout;
}

// Places everything at once, for a board that appears without animation. With clear the start
// panel is sized too and the blend is set to 1, the value FirstTap later fades from; otherwise the
// pattern starts at 0.
void EnvironmentController::Init(const Level& level, bool clear) {
  boardSize_ = level.size;
  winSequence_ = false;
  const Layout layout = LayoutFor(level.size, false);
  for (int i = 0; i < layout.count; ++i) {
    const Layout::Entry& e = layout.entries[i];
    if (e.local)
      e.transform->SetLocalPosition(e.position);
    else
      e.transform->SetPosition(e.position);
    if (e.hasScale) e.transform->SetLocalScale(e.scale);
  }
  if (parkingPatternMaterial != nullptr) parkingPatternMaterial->SetVector(TILING_ID, layout.tiling);
  if (clear && startPanel_ != nullptr) startPanel_->Init(level);
  if (parkingPatternMaterial != nullptr) parkingPatternMaterial->SetFloat(BLEND_ID, clear ? 1.0f : 0.0f);
}

// Takes over from another environment by reading its live transforms and material rather than
// recomputing the layout, so a win sequence or start panel in progress carries on here. The left
// ground piece and left road are not copied, since no layout moves them.
void EnvironmentController::Init(const EnvironmentController& refference) {
  if (ColorController::instance != nullptr) ColorController::instance->ResetColors({BUILDINGS_GROUP});
  boardSize_ = refference.boardSize_;
  const auto copyLocal = [](engine::Transform* to, const engine::Transform* from) {
    if (to == nullptr || from == nullptr) return;
    to->SetLocalPosition(from->localPosition());
    to->SetLocalScale(from->localScale());
  };
  // Ground pieces and roads pass false because the layout never scales them; the parking strips
  // pass true.
  const auto copyWorld = [](engine::Transform* to, const engine::Transform* from, bool scale) {
    if (to == nullptr || from == nullptr) return;
    to->SetPosition(from->position());
    if (scale) to->SetLocalScale(from->localScale());
  };
  copyLocal(leftBorder, refference.leftBorder);
  copyLocal(topBorder, refference.topBorder);
  copyLocal(rightBorder, refference.rightBorder);
  copyLocal(bottomBorder, refference.bottomBorder);
  copyWorld(bottomParking, refference.bottomParking, true);
  copyWorld(middleParking, refference.middleParking, true);
  copyWorld(topParking, refference.topParking, true);
  if (parkingPatternMaterial != nullptr && refference.parkingPatternMaterial != nullptr) {
    parkingPatternMaterial->SetVector(TILING_ID, refference.parkingPatternMaterial->GetVector(TILING_ID));
    parkingPatternMaterial->SetFloat(BLEND_ID, refference.parkingPatternMaterial->GetFloat(BLEND_ID));
  }
  copyWorld(topEnvironment, refference.topEnvironment, false);
  copyWorld(rightEnvironment, refference.rightEnvironment, false);
  copyWorld(bottomEnvironment, refference.bottomEnvironment, false);
  copyWorld(topRoad, refference.topRoad, false);
  copyWorld(rightRoad, refference.rightRoad, false);
  copyWorld(bottomRoad, refference.bottomRoad, false);
  winAmountOfCoins = refference.winAmountOfCoins;
  collectedAmount = refference.collectedAmount;
  additionalCoinsAnimation = refference.additionalCoinsAnimation;
  winSequence_ = refference.winSequence_;
  // Copied along with the amounts so that a reward already credited by the other environment
  // cannot be credited again by this one.
  rewardCredited_ = refference.rewardCredited_;
  if (startPanel_ != nullptr && refference.startPanel_ != nullptr) startPanel_->Init(*refference.startPanel_);
  if (winPanel_ != nullptr && refference.winPanel_ != nullptr) winPanel_->Init(*refference.winPanel_);
}

// The animated counterpart of Init: boardSize_ and the tiling change at once, while the pieces
// take half a second to arrive. BoardSize() therefore already gives the new size during the move.
void EnvironmentController::NewLevelTransition(const Level& level) {
  boardSize_ = level.size;
  winSequence_ = false;
  const Layout layout = LayoutFor(level.size, true);
  for (int i = 0; i < layout.count; ++i) {
    const Layout::Entry& e = layout.entries[i];
    if (e.local)
      TE::DOLocalMove(e.transform, e.position, 0.5f)->SetEasing(Ease::Type::SineInOut);
    else
      TE::DOMove(e.transform, e.position, 0.5f)->SetEasing(Ease::Type::SineInOut);
    if (e.hasScale) TE::DOScale(e.transform, e.scale, 0.5f)->SetEasing(Ease::Type::SineInOut);
  }
  if (parkingPatternMaterial != nullptr) parkingPatternMaterial->SetVector(TILING_ID, layout.tiling);
  StartBlend(1.0f, 0.0f);
}

void EnvironmentController::FirstTap() {
  if (startPanel_ != nullptr && startPanel_->startCanvasGroup != nullptr)
    TE::DOFade(startPanel_->startCanvasGroup, 0.0f, blendDuration);
  StartBlend(1.0f, 0.0f);
}

void EnvironmentController::BlendToClear() { StartBlend(0.0f, 1.0f); }

void EnvironmentController::StartBlend(float initial, float final) { StartRoutine(Blend(initial, final)); }

// Runs linearly over blendDuration: from 1 to 0 in 0.5 s, the value at 0.125 s is 1 - 0.25 = 0.75.
// The time test also keeps a zero duration from being divided by.
engine::Routine EnvironmentController::Blend(float initial, float final) {
  // No step on the frame that ends the blend: the end value below takes it.
  co_await engine::Over(blendDuration, [&](float time) {
    if (time < blendDuration && parkingPatternMaterial != nullptr)
      parkingPatternMaterial->SetFloat(BLEND_ID, initial + (final - initial) * time / blendDuration);
  });
  if (parkingPatternMaterial != nullptr) parkingPatternMaterial->SetFloat(BLEND_ID, final);
}

// Resets the counters before the rain starts, because CollectCoin ignores coins until winSequence_
// is set and measures them against winAmountOfCoins. Touch stays off until the buttons have faded
// in. The gather trigger is moved only after Show, which lays out the panel and so decides where
// the coin image lies.
void EnvironmentController::ShowWinPanel(const Level& level, int amountOfCoins) {
  BoardContext::Current().touchEnabled = false;
  additionalCoinsAnimation = false;
  collectedAmount = 0;
  winAmountOfCoins = amountOfCoins;
  winSequence_ = true;
  rewardCredited_ = false;
  if (winPanel_ != nullptr) {
    winPanel_->Show(level);
    if (coinsGatherTrigger != nullptr) coinsGatherTrigger->transform()->SetPosition(winPanel_->CoinGatherPoint());
  }
  CoinsRain::RainCoins(winAmountOfCoins);
}

void EnvironmentController::CollectCoin() {
  // Coins of a rain that is over (the player went on) count for nothing.
  if (!winSequence_ || collectedAmount >= winAmountOfCoins) return;
  collectedAmount += 1;
  // The value climbs with progress from just over 0.75 to 1.25: coin 10 of 20 gives 1.0. After the
  // fivefold raise it drops back, since coin 11 is then measured against 50 instead of 10.
  GameAudioController::PlayFinalCoinCollect(0.75f + 0.5f * static_cast<float>(collectedAmount) /
                                                        static_cast<float>(winAmountOfCoins));
  if (winPanel_ != nullptr) {
    winPanel_->BounceCoin();
    winPanel_->SetCoinsAmount(collectedAmount);
  }
  if (collectedAmount != winAmountOfCoins) return;
  // The first rain ends by offering the buttons and credits nothing yet. The extra rain has no
  // further choice to offer, so its last coin credits the raised amount and continues the game.
  if (!additionalCoinsAnimation) {
    if (winPanel_ != nullptr) winPanel_->ShowButtons();
    return;
  }
  BoardContext::Current().touchEnabled = true;
  if (!rewardCredited_) {
    rewardCredited_ = true;
    AnalyticsController::SendSourceEvent(static_cast<float>(winAmountOfCoins), "Coins", "LevelReward");
    PresentationContext::Current().RewardCredited.Invoke(winAmountOfCoins);
    PresentationContext::Current().WinContinued.Invoke();
  }
}

// Credits the plain amount without raising WinContinued or touching the input, which is left to
// the caller.
void EnvironmentController::CollectCoins() {
  // One reward per win sequence.
  if (rewardCredited_) return;
  rewardCredited_ = true;
  AnalyticsController::SendSourceEvent(static_cast<float>(winAmountOfCoins), "Coins", "LevelReward");
  PresentationContext::Current().RewardCredited.Invoke(winAmountOfCoins);
}

void EnvironmentController::GetX3Click() {
  GameAudioController::PlayButtonAudio();
  AdsData* settings = AdsManager::Settings();
  if (settings == nullptr) return;
  // Without a video ready the manager never calls back and the level goes on unchanged.
  engine::Ref<EnvironmentController> self(this);
  AdsManager::ShowRewardBasedVideo(settings->rewardedVideoType, [self](bool finished) {
    if (EnvironmentController* environment = self.get()) environment->OnRewardVideo(finished);
  });
}

void EnvironmentController::OnRewardVideo(bool finished) {
  // Drops an answer that comes after the sequence, after a credit, or during the extra rain, where
  // a second one would multiply the amount again.
  if (!winSequence_ || rewardCredited_ || additionalCoinsAnimation) return;
  if (finished) {
    PresentationContext::Current().RewardVideoAnswered.Invoke(true);
    // Four times the amount joins the coins already counted: with 10 won, 40 more fall and the
    // target becomes 50. The rain must be started before the amount is multiplied. Crediting waits
    // for the last of them in CollectCoin.
    CoinsRain::RainCoins(winAmountOfCoins * 4);
    winAmountOfCoins *= 5;
    BoardContext::Current().touchEnabled = false;
    additionalCoinsAnimation = true;
    return;
  }
  rewardCredited_ = true;
  AnalyticsController::SendSourceEvent(static_cast<float>(winAmountOfCoins), "Coins", "LevelReward");
  PresentationContext& context = PresentationContext::Current();
  context.RewardCredited.Invoke(winAmountOfCoins);
  context.RewardVideoAnswered.Invoke(false);
  context.WinContinued.Invoke();
}

// Matches by identity the road that RoadBeyond returned. The left road, null and an unknown
// transform all give the left exit; an exit point left unassigned gives the origin.
engine::Vector3 EnvironmentController::GetFinishPosition(const engine::Transform* roadTransform) const {
  const auto at = [](const engine::Transform* t) { return t != nullptr ? t->position() : Vector3(0.0f); };
  if (roadTransform != nullptr && roadTransform == bottomRoad) return at(bottomRoadEndPoint);
  if (roadTransform != nullptr && roadTransform == rightRoad) return at(rightRoadEndPoint);
  if (roadTransform != nullptr && roadTransform == topRoad) return at(topRoadEndPoint);
  return at(leftOutRoadEndPoint);
}

// The z test for the top comes first, so a corner point gets one definite road: on a 6 by 8 board,
// (7, 0, 9) gives the top road, not the right. The comparisons are strict, so a point exactly on
// the edge still counts as on the board.
const engine::Transform* EnvironmentController::RoadBeyond(const Vector3& position, engine::Vector2Int size) const {
  if (position.z > static_cast<float>(size.y)) return topRoad;
  if (position.x > static_cast<float>(size.x)) return rightRoad;
  if (position.z < 0.0f) return bottomRoad;
  if (position.x < 0.0f) return leftRoad;
  return nullptr;
}

void EnvironmentController::ShowStartPanel() {
  if (startPanel_ != nullptr) startPanel_->ShowStartPanel();
}

void EnvironmentController::EnableTop() {
  if (topEnvironment != nullptr) topEnvironment->gameObject()->SetActive(true);
}
void EnvironmentController::DisableTop() {
  if (topEnvironment != nullptr) topEnvironment->gameObject()->SetActive(false);
}
// Leaves the top piece alone, which EnableTop and DisableTop switch separately.
void EnvironmentController::EnableBottomLeftAndRight() {
  for (engine::Transform* t : {bottomEnvironment, leftEnvironment, rightEnvironment})
    if (t != nullptr) t->gameObject()->SetActive(true);
}
void EnvironmentController::DisableAll() {
  for (engine::Transform* t : {topEnvironment, bottomEnvironment, leftEnvironment, rightEnvironment})
    if (t != nullptr) t->gameObject()->SetActive(false);
}
