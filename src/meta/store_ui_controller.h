// StoreUIController: the store screen. One tab of skins at a time (car skins or
// environment skins) as pages of tiles with page dots, a large preview of the selected
// skin on its background colour, the coin balance, the price of a random unlock, a
// button that grants coins for a rewarded video, and the roulette that unlocks a random
// locked tile of the page on screen. The pages turn by a swipe over the tiles, by the
// arrows beside the page dots and by a tap on a dot, with a short slide; the store opens
// on the page of the tab's selected skin. Opened by the HUD's shop button; closes itself
// back to the board. The choreography of opening and closing comes from StoreAnimationConfig; the
// preview change is a short cross-fade (store_ui_controller_animations.cpp).
//
// The roulette decides its outcome, and saves the unlock, in the same frame as it
// charges the coins: the spin only reveals the result, so a kill mid-spin loses nothing
// (the skin is owned; it is applied and selected when the spin ends, or by a tap later).
//
// Interaction: the roulette blocks tile taps, tab changes, page turns, closing and a
// second roulette; a preview change blocks taps, tabs and closing but not the unlock
// button or the pages.
#pragma once

#include <string>
#include <vector>

#include "framework/tween/tween_case.h"
#include "meta/store_animation_config.h"
#include "meta/store_database.h"
#include "platform/game_object.h"
#include "platform/event.h"
#include "platform/random.h"
#include "platform/routine.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine
namespace Korvane {
class BaseButton;
}
namespace Korvane::Core {
class Pool;
}

namespace Korvane::UI {

class StorePage;
class StoreTab;

class StoreUIController final : public engine::Behaviour {
 public:
  static constexpr const char* STORE_ITEM_POOL_NAME = "StoreItem";
  static constexpr const char* PAGES_POOL_NAME = "StorePage";
  static constexpr const char* PAGE_DOT_POOL_NAME = "PageDot";

  static StoreUIController* instance;

  // Scene references (set by the scene builder before Awake).
  // The share of the page step a drag must travel to turn the page.
  float swipeThereshold = 0.2f;
  StoreAnimationConfig* animationConfig = nullptr;
  std::string storeItemPrefab, pageDotPrefab, pagePrefab;  // template names
  engine::Canvas* storeCanvas = nullptr;
  engine::Image* storeBackground = nullptr;
  engine::RectTransform* shineTransform = nullptr;
  engine::CanvasGroup* shineCanvasGroup = nullptr;
  engine::RectTransform* storePanel = nullptr;
  engine::CanvasGroup* storePanelCanvasGroup = nullptr;
  engine::RectTransform* pagesHolderTransform = nullptr;
  engine::RectTransform* pageDotsHolderTransform = nullptr;
  engine::Image* previewImage = nullptr;
  engine::RectTransform* storeCanvasRect = nullptr;
  engine::GameObject* unlockRandomButtonObject = nullptr;
  engine::GameObject* getCoinsButtonObject = nullptr;
  // The arrows beside the page dots; each shows only while there is a page its way.
  engine::GameObject* previousPageButtonObject = nullptr;
  engine::GameObject* nextPageButtonObject = nullptr;
  engine::Text* unlockRandomPriceText = nullptr;
  engine::Text* coinsForAdsText = nullptr;
  engine::RectTransform* coinsPanelTransform = nullptr;
  engine::Text* coinsAmountText = nullptr;
  engine::RectTransform* closeButtonTransform = nullptr;
  // The close controls: the button and the background behind the panel.
  BaseButton* closeButton = nullptr;
  BaseButton* backgroundCloseButton = nullptr;
  std::vector<StoreTab*> tabsList;

  static engine::Canvas* StoreCanvas() { return instance != nullptr ? instance->storeCanvas : nullptr; }
  static engine::Image* PreviewImage() { return instance != nullptr ? instance->previewImage : nullptr; }
  static const std::vector<StoreTab*>& TabsList() { return instance->tabsList; }

  // The open tab; kept between openings for the life of the run.
  static StoreProductType CurrentProductType();
  static bool CanInteract();
  static bool IsOpen();
  static bool IsRouletteRunning() { return instance != nullptr && instance->isAnimationRunning; }
  static int CurrentPageIndex() { return instance != nullptr ? instance->currentPageIndex : 0; }
  static int PagesAmount() { return instance != nullptr ? instance->pagesAmount : 0; }
  static const std::vector<StorePage*>& PagesList() { return instance->pagesList; }

  // The HUD's shop button (and the developer button).
  static void OpenStore();
  static void OpenStoreButtonDev() { OpenStore(); }
  // Button handlers.
  static void CloseStoreButton();
  static void UnlockRandomButton();
  static void GetCoinsForAds();
  static void OnTabPressed(StoreProductType productType);
  static void NextPageButton();
  static void PreviousPageButton();
  // A page dot's button (the dot's object, as the pool hands it out).
  static void OnPageDotPressed(const engine::GameObject* dot);
  // Turns to the page (clamped to the tab's pages) with the slide; not while the roulette
  // runs. The unlock button then draws from that page.
  static void ShowPage(int pageIndex);

  static void InitStoreUI(StoreProductType type);
  static void InitPage(int pageIndex);
  static void UpdateCurrentPage(bool redrawStorePage);
  static void UpdatePagePoints();
  static void UpdateTabsState();
  static void OnNewSkinSelected(StoreProduct* product);
  // The preview cross-fade to `product` (a running one is stopped first).
  static void ChangePreview(StoreProduct* product);
  // A drag over the pages, with the pointer's horizontal travel since the press in
  // screen pixels: the pages follow the finger, and a release past swipeThereshold of
  // the page step turns one page that way (left: the next page); a shorter one slides
  // back.
  static void OnBeginDrag(float travelPixels);
  static void OnDrag(float travelPixels);
  static void OnEndDrag(float travelPixels);
  static void UpdateProductPreview() {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // One roulette, decided when it is paid for: the tiles it highlights in turn (page
  // positions) with the wait after each, the pause before the reveal and the position
  // it stops on.
  struct RoulettePlan {
    struct Step {
      int position;
      float wait;
    };
    std::vector<Step> steps;
    float finalPause = 0.0f;
    int result = -1;
  };
  static RoulettePlan PlanRoulette(const std::vector<int>& candidates, engine::Pcg32& random);
  engine::Routine RandomUnlockAnimation(RoulettePlan plan, StoreProduct* product, int price);

  // The opening (or closing) tracks of the animation asset.
  void StartTracks(bool opening);
  template <class Stage, class Snap, class Begin>
  engine::Routine RunTrack(const std::vector<Stage>* stages, Snap snap, Begin begin);
  engine::Routine PreviewChange(StoreProduct* product, unsigned generation);
  engine::Routine DoFade(float start, float end, float duration, engine::Image* target, unsigned generation);
  engine::Routine DoColor(engine::Color start, engine::Color end, float duration, engine::Image* target,
                          unsigned generation);
  bool PreviewKilled(unsigned generation) const;
  void SetCloseControlsEnabled(bool enabled);
  // The balance, and with it the unlock button: its price while the coins pay for it,
  // else a disabled look and how many coins are missing.
  void ShowCoins();
  // Slides the pages holder to the current page.
  void SlideToCurrentPage();
  void SetPagesHolderX(float x);
  float DragTravel(float travelPixels) const;

  StoreDatabase::ProductsByPage productsByGroupDictionary;
  std::vector<engine::Image*> pageDotsImagesList;
  std::vector<StorePage*> pagesList;
  StoreDatabase::ProductList skinsOnCurrentPageList;
  std::vector<int> closedSkinsOnCurrentPageIndexes;
  std::vector<int> pagesAmountForEachProductType;
  engine::HorizontalLayoutGroup* pageDotsLayout = nullptr;
  Core::Pool* storeItemPool = nullptr;
  Core::Pool* pagesPool = nullptr;
  Core::Pool* pageDotsPool = nullptr;
  engine::CanvasScaler* canvasScalerRef = nullptr;
  engine::Vector3 pagesHolderLocalPosition{0.0f, 0.0f, 0.0f};
  bool isAnimationRunning = false;
  // The roulette's own random stream, so that what it unlocks does not depend on the
  // frame rate (per-frame effects draw from the shared generator once a frame).
  engine::Pcg32 roulette_;
  float canvasWidth = 1080.0f;
  int currentPageIndex = 0;
  int pagesAmount = 0;
  // The distance between two pages in canvas units (InitStoreUI), the running slide, and
  // the holder's position when a drag began (dragging: a drag is being followed).
  float pageStep = 1080.0f;
  TweenHandle pageSlideTween;
  bool dragging = false;
  float dragOriginX = 0.0f;
  bool previewAnimationPlaying = false;
  bool shouldKillPreviewAnimation = false;
  // Moves on with every requested preview change: a change older than the latest one
  // stops at its next step whatever the order in which routines resume.
  unsigned previewGeneration = 0;
  engine::EventToken productSelectedToken = 0;
};

}  // namespace Korvane::UI
