// GameUIController: HUD texts, key slots, button slides and handlers.
#include "screens/game_ui_controller.h"

#include <string>

#include "framework/tween/tween_extensions.h"
#include "framework/widgets/off_screen_slide.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game/swipe_counter.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/canvas_scaler.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "presentation/camera_controller.h"
#include "screens/help_buttons.h"
#include "screens/ui_controller.h"
#include "screens/ui_touch_handler.h"
#include "services/ads_manager.h"
#include "services/analytics_controller.h"
#include "sound/game_audio_controller.h"

namespace TE = Korvane::TweenExtensions;
using engine::Mathf;
using Korvane::Ease;

void GameUIController::Awake() {
  UICanvasAbstract::Awake();
  UIController::RegisterScreen({"GameUI", [] { return UIController::GameUI() != nullptr; }, nullptr});  // always on
  PlaceSafeArea();
  sizeToken_ = engine::Screen::sizeChanged().Add([this] { PlaceSafeArea(); });
}

void GameUIController::OnDestroy() { engine::Screen::sizeChanged().Remove(sizeToken_); }

void GameUIController::PlaceSafeArea() {
  // The panel is the safe area: the top row and the shop keep below a notch, the bottom
  // buttons above a home bar, both sides clear of the insets of a phone on its side.
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  const engine::Rect safe = engine::Screen::safeArea();
  if (mainPanel != nullptr && w > 0.0f && h > 0.0f)
    mainPanel->SetAnchors({Mathf::Clamp01(safe.xMin() / w), Mathf::Clamp01(safe.yMin() / h)},
                          {Mathf::Clamp01(safe.xMax() / w), Mathf::Clamp01(safe.yMax() / h)});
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

namespace {

// The screen rectangle of `rect` with its anchored position at `position`, inside a
// parent at `parent` (pixels), `scale` pixels per unit; rotation and scale left out, so
// a key slot shrunk to nothing or a button slid away still has its place.
engine::Rect PlaceOf(const engine::RectTransform* rect, engine::Vector2 position, const engine::Rect& parent, float scale) {
  const engine::Vector2 parentSize = parent.size();
  const engine::Vector2 boxMin = engine::Vector2(parent.x, parent.y) + parentSize * rect->anchorMin();
  const engine::Vector2 boxSize = parentSize * (rect->anchorMax() - rect->anchorMin());
  const engine::Vector2 size = boxSize + rect->sizeDelta() * scale;
  const engine::Vector2 pivot = boxMin + boxSize * rect->pivot() + position * scale;
  const engine::Vector2 min = pivot - size * rect->pivot();
  return {min.x, min.y, size.x, size.y};
}

engine::Rect PlaceOf(const engine::RectTransform* rect, const engine::Rect& parent, float scale) {
  return PlaceOf(rect, rect->anchoredPosition(), parent, scale);
}


const engine::RectTransform* RectOf(const engine::Button* button) {
  return button != nullptr ? engine::RectTransform::Of(button->gameObject()) : nullptr;
}

}  // namespace

GameUIController::Layout GameUIController::ComputeLayout() const {
  Layout layout;
  const engine::Rect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height())};
  layout.free = screen;
  layout.banner = AdsManager::BannerScreenRect();
  if (mainPanel == nullptr || mainCanvasScaler == nullptr) return layout;
  layout.scale = mainCanvasScaler->ScaleFactorFor(screen.size());
  const float scale = layout.scale;
  const engine::Rect panel = PlaceOf(mainPanel, screen, scale);
  const engine::Rect safe = safeAreaPanel != nullptr ? PlaceOf(safeAreaPanel, panel, scale) : panel;
  const float gap = 12.0f * scale;

  // What each control takes away: its row from the band, and from the column its side
  // (by its horizontal anchor: left, right, or the middle of the top).
  float bandTop = panel.yMax(), bandBottom = panel.yMin(), columnTop = panel.yMax();
  float left = panel.xMin(), right = panel.xMax();
  const auto take = [&](const engine::RectTransform* rect, engine::Vector2 position, const engine::Rect& parent, bool atTop) {
    if (rect == nullptr) return;
    const engine::Rect r = PlaceOf(rect, position, parent, scale);
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    if (atTop)
      bandTop = Mathf::Min(bandTop, r.yMin() - gap);
    else
      bandBottom = Mathf::Max(bandBottom, r.yMax() + gap);
    const float anchor = rect->anchorMin().x;
    if (anchor < 0.5f)
      left = Mathf::Max(left, r.xMax() + gap);
    else if (anchor > 0.5f)
      right = Mathf::Min(right, r.xMin() - gap);
    else
      columnTop = Mathf::Min(columnTop, r.yMin() - gap);
  };
  // The top row, and the shop button where it shows.
  for (const engine::RectTransform* rect : topRow)
    if (rect != nullptr) take(rect, rect->anchoredPosition(), safe, true);
  take(RectOf(shopButton), kShopShown, panel, true);
  // The bottom buttons: replay and undo on the right, skip and hint on the left.
  take(RectOf(replayButton), kReplayShown, panel, false);
  take(RectOf(skipButton), kSkipShown, panel, false);
  if (const HelpButtons* help = HelpButtons::instance) {
    take(RectOf(help->hintButton), HelpButtons::kHintShown, panel, false);
    take(RectOf(help->undoButton), HelpButtons::kUndoShown, panel, false);
  }

  // A banner takes its edge of the screen away from both rooms.
  float floor = panel.yMin(), ceiling = panel.yMax();
  if (layout.banner.width > 0.0f && layout.banner.height > 0.0f) {
    if (layout.banner.center().y < screen.center().y)
      floor = Mathf::Max(floor, layout.banner.yMax() + gap);
    else
      ceiling = Mathf::Min(ceiling, layout.banner.yMin() - gap);
  }
  const auto box = [](float x0, float y0, float x1, float y1) {
    return engine::Rect{x0, y0, Mathf::Max(0.0f, x1 - x0), Mathf::Max(0.0f, y1 - y0)};
  };
  const engine::Rect band =
      box(panel.xMin(), Mathf::Max(bandBottom, floor), panel.xMax(), Mathf::Min(bandTop, ceiling));
  const engine::Rect column = box(left, floor, right, Mathf::Min(columnTop, ceiling));
  const auto room = [](const engine::Rect& r) { return Mathf::Min(r.width, r.height); };
  layout.room = room(column) > room(band) ? BoardRoom::Column : BoardRoom::Band;
  layout.free = layout.room == BoardRoom::Column ? column : band;
  return layout;
}

void GameUIController::LateUpdate() {
  // The free rectangle follows the screen, the safe area and the banner; the camera
  // frames the board again only when it moved.
  const Layout layout = ComputeLayout();
  if (layout.free == layout_.free && layout.banner == layout_.banner && layout.scale == layout_.scale) return;
  layout_ = layout;
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  if (w > 0.0f && h > 0.0f && layout.free.width > 0.0f && layout.free.height > 0.0f)
    CameraController::SetFreeRect({layout.free.x / w, layout.free.y / h, layout.free.width / w, layout.free.height / h});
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

void GameUIController::Slide(engine::Button* button, bool shown, float duration) {
  if (button == nullptr) return;
  if (auto* slide = button->gameObject()->GetComponent<Korvane::OffScreenSlide>())
    slide->Slide(shown, duration, Ease::Type::QuadOut);
}

void GameUIController::SetReplayButtonVisibility(bool isShown) { Slide(replayButton, isShown); }
void GameUIController::SetSkipButtonVisibility(bool isShown) { Slide(skipButton, isShown); }
void GameUIController::ShowShopButton() { Slide(shopButton, true); }
void GameUIController::HideShopButton() { Slide(shopButton, false); }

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
  GameController::SetTurnsAfterRewardVideo(0);
  GameController::SkipLevel();
}

void GameUIController::ShopButton() {
  GameAudioController::PlayButtonAudio();
  if (openStore) openStore();
}

void GameUIController::PauseButton() { UIController::ShowPauseMenu(); }

void GameUIController::FirstLevelButton() {
  if (!GameController::WinStage()) GameController::FirstLevelDev();
}
void GameUIController::PreviousLevel() {
  if (!GameController::WinStage()) GameController::PrevLevelDev();
}
void GameUIController::NextLevelButton() {
  if (GameController::WinStage()) return;
  LevelController::DestroyLevel();
  GameController::NextLevel(false);
}
void GameUIController::HideButton() {
  GameController::CollectCoins(1000);
  if (devPanel != nullptr) devPanel->gameObject()->SetActive(false);
}
