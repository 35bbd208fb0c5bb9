// The store screen: opening and closing, tabs, pages and their turning, tiles, the
// roulette and the coins-for-video button.
#include "meta/store_ui_controller.h"

#include <algorithm>

#include "framework/pool/pool_manager.h"
#include "framework/tween/tween_extensions.h"
#include "framework/widgets/base_button.h"
#include "framework/widgets/ux_button.h"
#include "game/game_controller.h"
#include "meta/store_controller.h"
#include "meta/store_item_ui.h"
#include "meta/store_page.h"
#include "meta/store_tab.h"
#include "platform/app.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/canvas_scaler.h"
#include "platform/image.h"
#include "platform/layout_group.h"
#include "platform/random.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "screens/ui_controller.h"
#include "services/ads_manager.h"
#include "services/analytics_controller.h"
#include "services/facebook_manager.h"
#include "sound/game_audio_controller.h"

namespace Korvane::UI {

namespace TE = TweenExtensions;

namespace {

// The slide from one page to the next, in seconds of game time.
constexpr float kPageSlideTime = 0.3f;
// How far past the first or last page a drag may pull, as a share of the page step.
constexpr float kDragOvershoot = 0.25f;

// What shows of a page dot: its "Circle" (the dot itself is a larger clear tap target),
// or the dot's own image.
engine::Image* DotImage(const engine::GameObject* dot) {
  // A "Circle" without an image falls through to the dot's own image. InitStoreUI and
  // OnPageDotPressed both resolve dots here, so that they compare the same image pointer.
  if (dot == nullptr) return nullptr;
  if (const engine::Transform* circle = dot->transform()->Find("Circle"))
    if (auto* image = circle->gameObject()->GetComponent<engine::Image>()) return image;
  return dot->GetComponent<engine::Image>();
}
// The roulette's stream of the launch seed (engine::Random::Seed).
constexpr std::uint64_t kRouletteStream = 0x5701E;

// The tab shown last, for the life of the run.
struct StoreScreenState final : engine::AppModule {
  StoreProductType currentProductType = StoreProductType::CharacterSkin;
};

// The tab is kept in an app module and not in the controller, so it outlives a controller that is
// destroyed and created again. It needs a current App.
StoreScreenState& ScreenState() { return *engine::App::current()->GetOrAddModule<StoreScreenState>(); }

void SetText(engine::Text* text, int value) {
  if (text != nullptr) text->SetText(std::to_string(value));
}

// Scale 0 (or from where it is), to 0.5 and on to `end`: the pop of the coin panel and
// the close button.
TweenHandle Pop(engine::Transform* target, bool opening, TweenCallback onDone = nullptr) {
  // Opening takes 0.2 s to reach half size and 0.3 s more to reach full size, so `onDone` runs
  // after about 0.5 s. Closing plays two stages down to 0 and does not use `onDone`.
  if (opening) {
    target->SetLocalScale({0.0f, 0.0f, 0.0f});
    return TE::DOScale(target, 0.5f, 0.2f)->OnComplete([target, onDone] {
      TweenCase* grow = TE::DOScale(target, 1.0f, 0.3f)->SetEasing(Ease::Type::BackOut);
      if (onDone) grow->OnComplete(onDone);
    });
  }
  return TE::DOScale(target, 0.5f, 0.3f)->SetEasing(Ease::Type::BackIn)->OnComplete([target] {
    TE::DOScale(target, 0.0f, 0.2f);
  });
}

}  // namespace

StoreUIController* StoreUIController::instance = nullptr;

StoreProductType StoreUIController::CurrentProductType() { return ScreenState().currentProductType; }

bool StoreUIController::CanInteract() {
  // Without a controller the answer is no, so tiles and tabs can ask this without checking the
  // instance first.
  return instance != nullptr && !instance->isAnimationRunning && !instance->previewAnimationPlaying;
}

bool StoreUIController::IsOpen() { return instance != nullptr && instance->storeCanvas != nullptr && instance->storeCanvas->enabled(); }

void StoreUIController::Awake() {
  // The static methods reach the screen through this pointer and do nothing useful until it is
  // set.
  instance = this;
  // The roulette draws from its own stream of the seed, so the same seed repeats the same draws
  // however many other random numbers the game takes.
  roulette_ = engine::Pcg32(engine::Random::Seed(), kRouletteStream);
  UIController::RegisterScreen({"Store", IsOpen, [] {
                                  if (instance != nullptr) OpenStore();
                                  return instance != nullptr;
                                }});
  canvasScalerRef = storeCanvasRect != nullptr ? storeCanvasRect->gameObject()->GetComponent<engine::CanvasScaler>() : nullptr;
  if (canvasScalerRef != nullptr) {
    const engine::Vector2 reference = canvasScalerRef->referenceResolution;
    const float screenRatio = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    // Taken only when the screen is wider in proportion than the reference. With a reference of
    // 1080 x 1920 (0.5625), a 1536 x 2048 screen (0.75) takes this branch and a 1080 x 2400 one
    // (0.45) does not.
    if (screenRatio > reference.x / reference.y) canvasScalerRef->matchWidthOrHeight = 1.0f;
    canvasWidth = reference.x;
  }
  if (pageDotsHolderTransform != nullptr)
    pageDotsLayout = pageDotsHolderTransform->gameObject()->GetComponent<engine::HorizontalLayoutGroup>();
  // StorePage::Init looks this pool up by name, so it has to exist before the first InitStoreUI.
  // That method takes tiles, pages and dots from the three pools and returns them all before each
  // rebuild.
  storeItemPool = Core::PoolManager::AddPool(Core::PoolSettings(STORE_ITEM_POOL_NAME, storeItemPrefab, 10, true));
  pagesPool = Core::PoolManager::AddPool(
      Core::PoolSettings(PAGES_POOL_NAME, pagePrefab, 3, true, pagesHolderTransform ? pagesHolderTransform->transform() : nullptr));
  pageDotsPool = Core::PoolManager::AddPool(Core::PoolSettings(
      PAGE_DOT_POOL_NAME, pageDotPrefab, 3, true, pageDotsHolderTransform ? pageDotsHolderTransform->transform() : nullptr));
  // The close button starts unusable and at scale 0; the pop in OpenStore brings it in and then
  // enables it.
  SetCloseControlsEnabled(false);
  if (closeButtonTransform != nullptr) closeButtonTransform->transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
}

void StoreUIController::Start() {
  if (StoreDatabase* db = StoreController::Database()) pagesAmountForEachProductType = db->GetPagesAmountPerProducts();
  // The token is kept so that OnDestroy can remove exactly this listener.
  productSelectedToken = StoreController::OnProductSelected().Add([](StoreProduct* p) { OnNewSkinSelected(p); });
}

void StoreUIController::OnDestroy() {
  StoreController::OnProductSelected().Remove(productSelectedToken);
  // Cleared only if it still points here, so that a controller which has taken over since keeps
  // its place.
  if (instance == this) instance = nullptr;
}

void StoreUIController::SetCloseControlsEnabled(bool enabled) {
  if (closeButton != nullptr) closeButton->SetInteractable(enabled);
  if (backgroundCloseButton != nullptr) backgroundCloseButton->SetInteractable(enabled);
}

void StoreUIController::ShowCoins() {
  const int coins = GameController::CoinsCount();
  SetText(coinsAmountText, coins);
  const StoreDatabase* db = StoreController::Database();
  if (db == nullptr || unlockRandomPriceText == nullptr) return;
  const int price = db->GetProductPrice(CurrentProductType());
  // Having exactly the price is enough. With a price of 300 and 120 coins the text reads "NEED 180
  // MORE" and the button is off; with 300 coins it reads "300" and the button is on.
  const bool affordable = coins >= price;
  unlockRandomPriceText->SetText(affordable ? std::to_string(price) : "NEED " + std::to_string(price - coins) + " MORE");
  if (unlockRandomButtonObject != nullptr)
    if (auto* button = unlockRandomButtonObject->GetComponent<Korvane::UXButton>()) button->SetInteractable(affordable);
}

void StoreUIController::OpenStore() {
  StoreUIController* self = instance;
  if (self == nullptr) return;
  self->ShowCoins();
  if (self->storeCanvas != nullptr) self->storeCanvas->SetEnabled(true);
  if (!GameController::NoAds()) AdsManager::HideBanner();
  if (StoreProduct* selected = StoreController::GetSelectedProduct(CurrentProductType()); selected && self->previewImage)
    self->previewImage->SetSprite(selected->PreviewSprite());
  self->StartTracks(true);
  InitStoreUI(CurrentProductType());
  if (self->coinsPanelTransform != nullptr) Pop(self->coinsPanelTransform->transform(), true);
  // The controls stay off while the close button pops in, and its last stage enables them. The
  // callback holds a Ref because the controller may be gone by then.
  self->SetCloseControlsEnabled(false);
  if (self->closeButtonTransform != nullptr) {
    engine::Ref<StoreUIController> ref(self);
    Pop(self->closeButtonTransform->transform(), true, [ref] {
      if (StoreUIController* c = ref.get()) c->SetCloseControlsEnabled(true);
    });
  }
}

void StoreUIController::CloseStoreButton() {
  StoreUIController* self = instance;
  if (self == nullptr || !CanInteract()) return;
  GameAudioController::PlayButtonAudio();
  self->StartTracks(false);
  if (self->coinsPanelTransform != nullptr) Pop(self->coinsPanelTransform->transform(), false);
  engine::Ref<StoreUIController> ref(self);
  // The canvas stays visible for the length of the back animation and is disabled afterwards;
  // without a config the delay is 0.
  const float backDuration = self->animationConfig != nullptr ? self->animationConfig->BackDuration() : 0.0f;
  Tween::DelayedCall(backDuration, [ref] {
    StoreUIController* c = ref.get();
    if (c == nullptr) return;
    if (c->storeCanvas != nullptr) c->storeCanvas->SetEnabled(false);
    if (!GameController::NoAds()) AdsManager::ShowBanner();
  });
  // Switched off at once and not with the canvas, so that the close controls take no second press
  // while the screen is animating out.
  self->SetCloseControlsEnabled(false);
  if (self->closeButtonTransform != nullptr) Pop(self->closeButtonTransform->transform(), false);
}

void StoreUIController::OnTabPressed(StoreProductType productType) {
  if (productType == CurrentProductType()) return;
  // The screen is rebuilt first because that also makes `productType` the current type; the
  // preview then follows with that type's selected product.
  InitStoreUI(productType);
  ChangePreview(StoreController::GetSelectedProduct(productType));
}

void StoreUIController::InitStoreUI(StoreProductType type) {
  StoreUIController* self = instance;
  StoreDatabase* db = StoreController::Database();
  if (self == nullptr || db == nullptr) return;
  // Set before anything below is built: ShowCoins, StorePage::Init and UpdateTabsState all read
  // the current type from here.
  ScreenState().currentProductType = type;
  // The tiles, pages and dots of the last build go back to their pools, and the lists pointing at
  // them are emptied next. A pointer left in a list could refer to an object reused elsewhere.
  for (Core::Pool* pool : {self->storeItemPool, self->pagesPool, self->pageDotsPool})
    if (pool != nullptr) pool->ReturnToPoolEverything();
  self->pageDotsImagesList.clear();
  self->pagesList.clear();
  self->isAnimationRunning = false;
  // A slide still running would pull the holder away from the position set below, and a drag begun
  // on the old pages must not move the new ones.
  self->pageSlideTween.Kill();
  self->dragging = false;

  const auto typeIndex = static_cast<std::size_t>(type);
  // Without an entry for this type the amount is 0: no pages are built and the index below clamps
  // to 0.
  self->pagesAmount = typeIndex < self->pagesAmountForEachProductType.size() ? self->pagesAmountForEachProductType[typeIndex] : 0;
  self->ShowCoins();  // the balance and the unlock price of this type
  SetText(self->coinsForAdsText, db->CoinsForAdsAmount());
  self->productsByGroupDictionary = db->GetProductsByPageDictionary(type);
  const StoreProduct* selected = StoreController::GetSelectedProduct(type);
  // A page past the last one that holds this type's products cannot be shown.
  self->currentPageIndex =
      std::clamp(selected != nullptr ? static_cast<int>(selected->Page()) : 0, 0, std::max(self->pagesAmount - 1, 0));

  // The page step: at least the canvas width, so that no neighbouring page shows.
  float step = static_cast<float>(engine::Screen::width()) < self->canvasWidth ? self->canvasWidth
                                                                               : static_cast<float>(engine::Screen::width());
  // The widest of the three wins: a reference width of 1080, a screen of 720 pixels and a canvas
  // rectangle of 1200 give a step of 1200.
  if (self->storeCanvasRect != nullptr) step = std::max(step, self->storeCanvasRect->size().x);
  self->pageStep = step;
  // The holder keeps the height the screen gave it; only its x follows the pages.
  const float holderY = self->pagesHolderTransform != nullptr ? self->pagesHolderTransform->anchoredPosition().y : 0.0f;
  // Page p sits at step * p inside the holder, and the holder moves the opposite way. With a step
  // of 1080 and page index 1, the holder is at -1080 and the page at +1080, so the page shows at
  // 0.
  self->pagesHolderLocalPosition = {-step * static_cast<float>(self->currentPageIndex), holderY, 0.0f};
  self->SetPagesHolderX(self->pagesHolderLocalPosition.x);

  for (int p = 0; p < self->pagesAmount; ++p) {
    engine::GameObject* pageObject = self->pagesPool != nullptr ? self->pagesPool->GetPooledObject() : nullptr;
    StorePage* page = pageObject != nullptr ? pageObject->GetComponent<StorePage>() : nullptr;
    // Stops instead of skipping, so that a position in pagesList is always the page's index.
    if (page == nullptr) break;
    pageObject->SetName(ToString(static_cast<StorePageName>(p)));
    if (auto* rect = engine::RectTransform::Of(pageObject)) rect->SetAnchoredPosition({step * static_cast<float>(p), 0.0f});
    // Added before InitPage is called, which finds the page by its index in this list.
    self->pagesList.push_back(page);
    // A single page needs no dots.
    if (self->pagesAmount > 1 && self->pageDotsPool != nullptr) {
      if (self->pageDotsLayout != nullptr) self->pageDotsLayout->SetEnabled(true);
      engine::GameObject* dot = self->pageDotsPool->GetPooledObject();
      if (dot != nullptr) dot->SetName("Dot" + std::to_string(p + 1));
      if (engine::Image* image = DotImage(dot)) {
        self->pageDotsImagesList.push_back(image);
        image->SetColor({1.0f, 1.0f, 1.0f, p == self->currentPageIndex ? 1.0f : 0.4f});
      }
    }
    InitPage(p);
  }
  // No redraw: InitPage has just drawn the tiles with the current selection.
  UpdateCurrentPage(false);
  UpdateTabsState();
  engine::Ref<StoreUIController> ref(self);
  // The callback goes through a Ref because the controller may be destroyed within the delay.
  Tween::DelayedCall(0.1f, [ref] {
    if (StoreUIController* c = ref.get(); c != nullptr && c->pageDotsLayout != nullptr) c->pageDotsLayout->SetEnabled(true);
  });
}

void StoreUIController::InitPage(int pageIndex) {
  StoreUIController* self = instance;
  if (self == nullptr || pageIndex < 0 || pageIndex >= static_cast<int>(self->pagesList.size())) return;
  // The products are grouped into kStorePageCount pages; an index past them gets an empty page
  // instead of a read outside the group.
  self->pagesList[static_cast<std::size_t>(pageIndex)]->Init(
      pageIndex < kStorePageCount ? self->productsByGroupDictionary[static_cast<std::size_t>(pageIndex)]
                                  : StoreDatabase::ProductList{});
}

// Recomputes what depends on currentPageIndex: the dots, the product lists, and which buttons
// show. It has to run after each change of the index, because the roulette draws from the lists
// built here.
void StoreUIController::UpdateCurrentPage(bool redrawStorePage) {
  StoreUIController* self = instance;
  if (self == nullptr) return;
  UpdatePagePoints();
  const auto page = static_cast<std::size_t>(self->currentPageIndex);
  self->skinsOnCurrentPageList = page < self->productsByGroupDictionary.size() ? self->productsByGroupDictionary[page]
                                                                             : StoreDatabase::ProductList{};
  self->closedSkinsOnCurrentPageIndexes.clear();
  for (int i = 0; i < static_cast<int>(self->skinsOnCurrentPageList.size()); ++i) {
    const StoreProduct* p = self->skinsOnCurrentPageList[static_cast<std::size_t>(i)];
    // Stores positions on the page, not product ids: if the first of three products is unlocked,
    // the list is {1, 2}. Placeholders are left out because they can never be won.
    if (!p->IsUnlocked() && p->BehaviourType() != BehaviourType::Dummy) self->closedSkinsOnCurrentPageIndexes.push_back(i);
  }
  if (self->unlockRandomButtonObject != nullptr)
    self->unlockRandomButtonObject->SetActive(!self->closedSkinsOnCurrentPageIndexes.empty());
  if (self->previousPageButtonObject != nullptr) self->previousPageButtonObject->SetActive(self->currentPageIndex > 0);
  if (self->nextPageButtonObject != nullptr)
    self->nextPageButtonObject->SetActive(self->currentPageIndex + 1 < self->pagesAmount);
  if (redrawStorePage && page < self->pagesList.size()) self->pagesList[page]->UpdatePage();
}

void StoreUIController::ShowPage(int pageIndex) {
  StoreUIController* self = instance;
  // The roulette runs over the tiles of the page it was paid on.
  if (self == nullptr || self->isAnimationRunning) return;
  // Next on the last page stays there. The inner max keeps the upper bound at 0 when there are no
  // pages, since std::clamp needs its bounds in order.
  self->currentPageIndex = std::clamp(pageIndex, 0, std::max(self->pagesAmount - 1, 0));
  UpdateCurrentPage(false);
  self->SlideToCurrentPage();
}

void StoreUIController::NextPageButton() {
  GameAudioController::PlayButtonAudio();
  ShowPage(CurrentPageIndex() + 1);
}

void StoreUIController::PreviousPageButton() {
  GameAudioController::PlayButtonAudio();
  ShowPage(CurrentPageIndex() - 1);
}

void StoreUIController::OnPageDotPressed(const engine::GameObject* dot) {
  StoreUIController* self = instance;
  if (self == nullptr) return;
  GameAudioController::PlayButtonAudio();
  // The position of a dot's image in the list serves as the page index. The list holds no null, so
  // a dot without an image matches nothing.
  for (std::size_t i = 0; i < self->pageDotsImagesList.size(); ++i)
    if (self->pageDotsImagesList[i] == DotImage(dot)) ShowPage(static_cast<int>(i));
}

void StoreUIController::SlideToCurrentPage() {
  pageSlideTween.Kill();
  // Ends a drag in progress, so later OnDrag calls cannot fight the slide.
  dragging = false;
  // The stored position jumps to the target at once; only the holder itself takes the slide time
  // to get there.
  pagesHolderLocalPosition.x = -pageStep * static_cast<float>(currentPageIndex);
  if (pagesHolderTransform != nullptr)
    pageSlideTween =
        TE::DOAnchoredPosition(pagesHolderTransform, pagesHolderLocalPosition, kPageSlideTime)->SetEasing(Ease::Type::CubicOut);
}

void StoreUIController::SetPagesHolderX(float x) {
  if (pagesHolderTransform != nullptr) pagesHolderTransform->SetAnchoredPosition({x, pagesHolderLocalPosition.y});
}

float StoreUIController::DragTravel(float travelPixels) const {
  const float scale = storeCanvas != nullptr ? storeCanvas->scaleFactor() : 1.0f;
  // Turns screen pixels into canvas units, in which the holder and the page step are measured: 300
  // pixels at a scale factor of 2 are 150 units. A scale of 0 or less leaves the travel as it is
  // and avoids the division.
  return scale > 0.0f ? travelPixels / scale : travelPixels;
}

void StoreUIController::OnBeginDrag(float /*travelPixels*/) {
  StoreUIController* self = instance;
  // A lone page does not drag, and the pages hold still while the roulette runs.
  if (self == nullptr || self->isAnimationRunning || self->pagesAmount < 2 || self->pagesHolderTransform == nullptr) return;
  self->pageSlideTween.Kill();
  self->dragging = true;
  // Taken from where the holder really is, so a drag that catches a slide halfway goes on from
  // there without a jump.
  self->dragOriginX = self->pagesHolderTransform->anchoredPosition().x;
}

void StoreUIController::OnDrag(float travelPixels) {
  StoreUIController* self = instance;
  if (self == nullptr || !self->dragging) return;
  const float step = self->pageStep;
  const float first = step * kDragOvershoot;
  // The holder moves left as the page index grows, so the last page gives the lower bound. With a
  // step of 1080 and two pages, x stays between -1350 and 270.
  const float last = -step * (static_cast<float>(self->pagesAmount - 1) + kDragOvershoot);
  self->SetPagesHolderX(std::clamp(self->dragOriginX + self->DragTravel(travelPixels), last, first));
}

void StoreUIController::OnEndDrag(float travelPixels) {
  StoreUIController* self = instance;
  if (self == nullptr || !self->dragging) return;
  self->dragging = false;
  const float travel = self->DragTravel(travelPixels);
  // The threshold is a share of the page step: at 0.2 and a step of 1080, a travel of 216 units
  // turns the page. A longer drag still turns only one page, and a shorter one slides back.
  const float threshold = self->swipeThereshold * self->pageStep;
  int page = self->currentPageIndex;
  if (travel <= -threshold) ++page;
  if (travel >= threshold) --page;
  // The roulette may have started under the finger: the pages then slide back.
  if (self->isAnimationRunning) page = self->currentPageIndex;
  // OnBeginDrag starts a drag only with at least two pages, so the upper bound here is never below
  // 0.
  self->currentPageIndex = std::clamp(page, 0, self->pagesAmount - 1);
  UpdateCurrentPage(false);
  self->SlideToCurrentPage();
}

void StoreUIController::UpdatePagePoints() {
  StoreUIController* self = instance;
  if (self == nullptr) return;
  for (std::size_t i = 0; i < self->pageDotsImagesList.size(); ++i)
    self->pageDotsImagesList[i]->SetColor(
        {1.0f, 1.0f, 1.0f, static_cast<int>(i) == self->currentPageIndex ? 1.0f : 0.4f});
}

void StoreUIController::UpdateTabsState() {
  if (instance == nullptr) return;
  for (StoreTab* tab : instance->tabsList) tab->SetActiveState(tab->Type() == CurrentProductType());
}

void StoreUIController::OnNewSkinSelected(StoreProduct* /*product*/) {
  if (instance == nullptr) return;
  // Each page is redrawn, not only the open one, because the tile that lost the selection may be
  // on another page.
  for (StorePage* page : instance->pagesList) page->UpdatePage();
}

// Decides the whole run before anything is shown, so the winner can be saved before the animation
// starts. `candidates` must not be empty. A single candidate wins at once, without steps.
StoreUIController::RoulettePlan StoreUIController::PlanRoulette(const std::vector<int>& candidates, engine::Pcg32& random) {
  RoulettePlan plan;
  int c = candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
  if (candidates.size() >= 2) {
    std::vector<int> list = candidates;
    const float duration = 3.0f, min = 0.05f, max = 0.5f;
    float delay = 0.05f, time = 0.0f;
    while (delay < 0.5f) {
      time = time + delay;
      // Each wait works out 1.15 times the one before: 0.05 s, then 0.0575 s, then about 0.066 s.
      // The wait passes 0.5 s after 17 steps, so the highlight slows down over about 3.7 s.
      delay = min + (max - min) * (time / duration);
      // Never the same tile twice in a row: the current one leaves the draw and comes
      // back at the end of the list.
      list.erase(std::find(list.begin(), list.end(), c));
      // With two candidates only one is left to draw, so the highlight simply alternates.
      const int next = list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
      list.push_back(c);
      c = next;
      // The step that ends the loop is recorded too, so the last tile highlighted is the result.
      plan.steps.push_back({c, delay});
    }
    plan.finalPause = delay * 0.5f;
  }
  plan.result = c;
  return plan;
}

void StoreUIController::UnlockRandomButton() {
  StoreUIController* self = instance;
  if (self == nullptr) return;
  GameAudioController::PlayButtonAudio();
  StoreDatabase* db = StoreController::Database();
  // The running check stops a second press from paying for another skin before the first animation
  // is over.
  if (db == nullptr || self->closedSkinsOnCurrentPageIndexes.empty() || self->isAnimationRunning) return;
  const int price = db->GetProductPrice(CurrentProductType());
  if (GameController::CoinsCount() < price) return;

  RoulettePlan plan = PlanRoulette(self->closedSkinsOnCurrentPageIndexes, self->roulette_);
  // The result is a position on the open page. It fits this list because UpdateCurrentPage builds
  // both lists together.
  StoreProduct* product = self->skinsOnCurrentPageList[static_cast<std::size_t>(plan.result)];
  // The won skin is owned, on disk, before the coins go; a refused write charges nothing.
  StoreSaveData& saved = StoreController::savedData();
  saved.UnlockProduct(product->ID());
  if (!StoreController::Save()) {
    // Takes back the id appended just above. This relies on the product not having been in the
    // list before, since UnlockProduct appends nothing for an id it already holds.
    saved.unlockedProductsIds.pop_back();
    return;
  }
  GameController::SpendCoins(price);
  self->ShowCoins();
  // Set before the routine is started, so that no press can get in between.
  self->isAnimationRunning = true;
  self->StartRoutine(self->RandomUnlockAnimation(std::move(plan), product, price));
}

engine::Routine StoreUIController::RandomUnlockAnimation(RoulettePlan plan, StoreProduct* product, int price) {
  isAnimationRunning = true;
  const std::size_t page = static_cast<std::size_t>(currentPageIndex);
  // A copy of the tile list, because the routine uses it across many frames. ShowPage and
  // OnEndDrag keep the page index while the roulette runs, so the planned positions go on matching
  // these tiles.
  const std::vector<StoreItemUI*> tiles = page < pagesList.size() ? pagesList[page]->StoreItemsList() : std::vector<StoreItemUI*>{};
  if (!plan.steps.empty()) {
    for (StoreItemUI* tile : tiles) tile->SetHighlightState(false);
    for (const RoulettePlan::Step& step : plan.steps) {
      GameAudioController::PlayButtonAudio();
      // Tiles are made in product order, so the step's position picks the tile; the others return
      // to the neutral outline in the same pass.
      for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i]->SetHighlightState(static_cast<int>(i) == step.position);
      co_await engine::Seconds(step.wait);
    }
    co_await engine::Seconds(plan.finalPause);
  }
  // The coins and the save were settled by UnlockRandomButton; the reports, the preview and the
  // redraw happen only if this call succeeds.
  if (StoreController::TryToBuyProduct(product)) {
    const bool car = product->Type() == StoreProductType::CharacterSkin;
    if (FacebookManager* facebook = FacebookManager::Instance())
      facebook->ReportSkinUnlock(GameController::CurrentLevelId(), car ? "CarSkin" : "EnvSkin", product->ID(),
                                 product->ProductName());
    AnalyticsController::SendSinkEvent(static_cast<float>(price), "Store",
                                       (car ? "CarSkin_" : "EnvSkin_") + std::to_string(product->ID()));
    ChangePreview(product);
    // The redraw replaces the roulette's outline with the real selection and shows the won skin's
    // unlocked picture. The skin also leaves the candidate list, and the unlock button hides if it
    // was the last one.
    UpdateCurrentPage(true);
  }
  // Reached after a refused purchase too; otherwise CanInteract would keep refusing input.
  isAnimationRunning = false;
}

void StoreUIController::GetCoinsForAds() {
  GameAudioController::PlayButtonAudio();
  AdsManager::ShowRewardBasedVideo([](bool haveReward) {
    // A video that gives no reward changes nothing.
    if (!haveReward) return;
    StoreDatabase* db = StoreController::Database();
    const int amount = db != nullptr ? db->CoinsForAdsAmount() : 0;
    AnalyticsController::SendSourceEvent(static_cast<float>(amount), "Store", "RewardedVideo");
    GameController::CollectCoins(amount);
    // Looked up again here because the screen may have gone while the video played; the coins are
    // collected either way.
    if (instance != nullptr) instance->ShowCoins();
  });
}

}  // namespace Korvane::UI
