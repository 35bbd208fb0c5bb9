// GameUIController: the heads-up display: level number, the three key slots, the swipes
// made against the level's par (and its best result), and the replay, skip and shop
// buttons sliding in and out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "screens/ui_canvas_abstract.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class GameUIController final : public UICanvasAbstract {
 public:
  // Anchored positions of the buttons' image rectangles on screen; hidden, each lies
  // wholly off the screen past its side (Korvane::OffScreenSlide on the button).
  static constexpr engine::Vector2 kReplayShown{0.0f, 470.0f};
  static constexpr engine::Vector2 kSkipShown{0.0f, 470.0f};
  static constexpr engine::Vector2 kShopShown{-50.0f, -80.0f};
  static constexpr float kSlideDuration = 0.5f;

  engine::RectTransform* safeAreaPanel = nullptr;
  engine::Button* replayButton = nullptr;
  engine::Button* skipButton = nullptr;
  engine::Button* shopButton = nullptr;
  engine::Text* levelText = nullptr;
  engine::Text* swipesText = nullptr;
  engine::Text* coinsAmountText = nullptr;
  engine::Image* keys[3] = {nullptr, nullptr, nullptr};
  engine::Color activeKeyColor{1.0f, 0.76f, 0.0f, 1.0f};
  engine::Color inactiveKeyColor{0.35f, 0.35f, 0.45f, 0.6f};
  engine::RectTransform* devPanel = nullptr;
  engine::GameObject* shopRedCircle = nullptr;
  // The HUD's controls and labels that stay in place along the top (level, coins, key
  // slots, settings and pause buttons): the board is framed clear of them.
  std::vector<engine::RectTransform*> topRow;

  // Where the board goes: below the top row and above the bottom buttons across the whole
  // width (portrait, tablets), or between the HUD's two sides from the banner up to the
  // level label (landscape, square); whichever leaves the larger square.
  enum class BoardRoom { Band, Column };
  struct Layout {
    engine::Rect free;    // screen pixels the board may use
    engine::Rect banner;  // the banner, empty when none is shown
    BoardRoom room = BoardRoom::Band;
    float scale = 1.0f;   // screen pixels per canvas unit of the HUD
  };
  // The layout for the screen, safe area and banner of now, with every sliding button at
  // its shown place.
  Layout ComputeLayout() const;
  const Layout& CurrentLayout() const { return layout_; }

  // The store above the screens, wired by the scene: the price of the skin the shop's
  // marker offers (a locked car skin first, then a locked environment skin; -1 when
  // none is locked), and opening the store.
  std::function<int()> offeredSkinPrice;
  std::function<void()> openStore;

  void Show() override {}
  void Hide() override {}
  void SetLevelText(int level);
  void SetCoinsAmount(int coinsAmount);
  void SetKeysAmount(int keysAmount);
  void CheckShop();
  void SetReplayButtonVisibility(bool isShown);
  void SetSkipButtonVisibility(bool isShown);
  void ShowShopButton();
  void HideShopButton();
  // Slides one of the HUD's buttons (hint and undo too) in or out of sight.
  static void Slide(engine::Button* button, bool shown, float duration = kSlideDuration);

  // Button handlers.
  void ReplayButton();
  void SkipButton();
  // The rewarded video's answer for the skip button (`hasWatched`: watched to the end).
  void OnSkipVideo(bool hasWatched);
  void ShopButton();
  void PauseButton();
  void FirstLevelButton();
  void PreviousLevel();
  void NextLevelButton();
  void HideButton();

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Update() override;

  // "SWIPES 3 / PAR 12", then "  BEST 11" once the level has been won.
  static std::string SwipesLine(int swipes, int par, int best);

 private:
  void PlaceSafeArea();
  engine::Routine KeysCorutine(bool hide);
  engine::Routine KeysBounce();
  engine::EventToken sizeToken_ = 0;
  int shownSwipes_ = -1, shownPar_ = -1, shownBest_ = -1;
  Layout layout_;
};
