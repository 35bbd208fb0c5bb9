// The store model, screen and tile templates, made in code.
#include "scene/store_builder.h"

#include "framework/widgets/ux_button.h"
#include "meta/store_animation_config.h"
#include "meta/store_controller.h"
#include "meta/store_item_ui.h"
#include "meta/store_page.h"
#include "meta/store_pages_swipe.h"
#include "meta/store_tab.h"
#include "meta/store_ui_controller.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/canvas_scaler.h"
#include "platform/game_object.h"
#include "platform/grid_layout_group.h"
#include "platform/image.h"
#include "platform/layout_group.h"
#include "platform/templates.h"
#include "platform/text.h"
#include "scene/meta_ui_kit.h"

namespace StoreBuilder {

using namespace MetaUiKit;
using Korvane::UI::StoreUIController;
using engine::Vector2;

namespace {

constexpr Vector2 kTileSize{260, 250};
constexpr Vector2 kPageSize{1080, 540};
constexpr engine::Color kTileNeutral{0.32f, 0.32f, 0.48f, 1.0f};
constexpr engine::Color kLockedTint{0.22f, 0.22f, 0.30f, 1.0f};

void BuildTile(engine::GameObject& root) {
  engine::RectTransform* rect = RootRect(root, At({0.5f, 0.5f}, {0, 0}, kTileSize));
  auto* item = root.AddComponent<Korvane::UI::StoreItemUI>();
  item->outlineColorNeutral = kTileNeutral;
  item->outlineColorSelected = kConfirm;
  item->lockedImageColor = kLockedTint;
  item->outlineImage = AddImage(rect, kTileNeutral);
  item->productImage = AddImage(Rect("Picture", root.transform(), Fill(14)), kWhite);
  item->productImage->preserveAspect = true;
  item->productImage->SetRaycastTarget(false);
  engine::RectTransform* mark = Rect("QuestionMark", root.transform(), Fill());
  AddText(mark, "?", 96, kWhite);
  mark->gameObject()->SetActive(false);
  item->questionMarkObject = mark->gameObject();
  AddButton(rect, [item] { item->OnClick(); });
}

void BuildPage(engine::GameObject& root) {
  engine::RectTransform* rect =
      RootRect(root, {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1}, .sizeDelta = kPageSize});
  // Clear, but it catches a swipe that starts between the tiles.
  AddImage(rect, {1, 1, 1, 0});
  auto* grid = root.AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = kTileSize;
  grid->spacing = {40, 30};
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  grid->childAlignment = engine::TextAnchor::UpperCenter;
  root.AddComponent<Korvane::UI::StorePage>()->gridLayourGroup = grid;
}

// The dot is a button that turns to its page; a larger clear area around it takes the
// finger.
void BuildDot(engine::GameObject& root) {
  engine::RectTransform* rect = RootRect(root, At({0.5f, 0.5f}, {0, 0}, {24, 24}));
  AddImage(rect, kWhite, "ui/circle");
  AddImage(Rect("TapArea", rect->transform(), At({0.5f, 0.5f}, {0, 0}, {72, 72})), {1, 1, 1, 0});
  engine::GameObject* dot = &root;
  AddButton(rect, [dot] { StoreUIController::OnPageDotPressed(dot); });
}

Korvane::UI::StoreTab* BuildTab(const char* name, Korvane::UI::StoreProductType type, const char* label, float x,
                                engine::Transform* parent) {
  engine::RectTransform* rect = Rect(name, parent, At({0.5f, 1}, {x, -30}, {470, 130}));
  auto* tab = rect->gameObject()->AddComponent<Korvane::UI::StoreTab>();
  tab->type = type;
  tab->backPanelImage = AddImage(rect, tab->backNeutralColor);
  engine::RectTransform* front = Rect("Front", rect->transform(),
                                      {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .sizeDelta = {-40, 10}});
  tab->frontPanelImage = AddImage(front, tab->frontNeutralColor);
  tab->frontPanelImage->SetRaycastTarget(false);
  tab->text = AddText(Rect("Label", rect->transform(), Fill()), label, 52, tab->neutralTextColor);
  AddButton(rect, [tab] { tab->OnClick(); });
  return tab;
}

}  // namespace

void RegisterTemplates() {
  if (engine::Templates::Has(StoreUIController::STORE_ITEM_POOL_NAME)) return;
  engine::Templates::Register(StoreUIController::STORE_ITEM_POOL_NAME, BuildTile);
  engine::Templates::Register(StoreUIController::PAGES_POOL_NAME, BuildPage);
  engine::Templates::Register(StoreUIController::PAGE_DOT_POOL_NAME, BuildDot);
}

Korvane::UI::StoreController* BuildStoreController() {
  engine::ConstructionScope scope;
  auto* controller = engine::GameObject::Create("StoreController")->AddComponent<Korvane::UI::StoreController>();
  controller->storeDatabase = &Korvane::UI::StoreDatabase::Loaded();
  return controller;
}

StoreUIController* BuildStoreScreen() {
  RegisterTemplates();
  engine::ConstructionScope scope;
  engine::Canvas* canvas = ScreenCanvas("StoreCanvas", 20);
  engine::GameObject* canvasObject = canvas->gameObject();
  engine::RectTransform* canvasRect = engine::RectTransform::Of(canvasObject);
  canvas->SetEnabled(false);

  auto* store = canvasObject->AddComponent<StoreUIController>();
  store->animationConfig = &Korvane::UI::StoreAnimationConfig::Loaded();
  store->storeItemPrefab = StoreUIController::STORE_ITEM_POOL_NAME;
  store->pagePrefab = StoreUIController::PAGES_POOL_NAME;
  store->pageDotPrefab = StoreUIController::PAGE_DOT_POOL_NAME;
  store->storeCanvas = canvas;
  store->storeCanvasRect = canvasRect;
  engine::Transform* root = canvasRect->transform();

  store->storeBackground = AddImage(Rect("Background", root, Fill()), kWhite);
  engine::RectTransform* backgroundClose = Rect("BackgroundClose", root, Fill());
  store->backgroundCloseButton = AddButton(backgroundClose, [] { StoreUIController::CloseStoreButton(); });

  engine::RectTransform* safeArea = Rect("SafeArea", root, Fill());
  store->safeArea = safeArea;
  engine::RectTransform* shine = Rect("Shine", safeArea->transform(), At({0.5f, 1}, {0, -120}, {760, 760}));
  AddImage(shine, {1, 1, 1, 0.35f}, "store/shine")->SetRaycastTarget(false);
  store->shineTransform = shine;
  store->shineCanvasGroup = shine->gameObject()->AddComponent<engine::CanvasGroup>();
  store->previewImage = AddImage(Rect("Preview", safeArea->transform(), At({0.5f, 1}, {0, -180}, {760, 570})), kWhite);
  store->previewImage->preserveAspect = true;
  store->previewImage->SetRaycastTarget(false);

  engine::RectTransform* coins = Rect("CoinsPanel", safeArea->transform(), At({0, 1}, {40, -40}, {320, 110}));
  AddImage(coins, kPanel)->SetRaycastTarget(false);
  store->coinsPanelTransform = coins;
  store->coinsAmountText = AddText(Rect("Amount", coins->transform(), Fill(10)), "0", 60, kGold);

  engine::RectTransform* closeHolder = Rect("CloseHolder", safeArea->transform(), At({1, 1}, {-40, -40}, {120, 120}));
  store->closeButtonTransform = closeHolder;
  store->closeButton = LabelButton("Close", closeHolder->transform(), Fill(), kPanel, "X", 64,
                                   [] { StoreUIController::CloseStoreButton(); });

  engine::RectTransform* panel = Rect(
      "StorePanel", root, {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .sizeDelta = {0, 1160}});
  AddImage(panel, kPanel);
  store->storePanel = panel;
  store->storePanelCanvasGroup = panel->gameObject()->AddComponent<engine::CanvasGroup>();
  engine::RectTransform* tabs = Rect("Tabs", panel->transform(), Fill());
  store->tabsList.push_back(
      BuildTab("CarsTab", Korvane::UI::StoreProductType::CharacterSkin, "CARS", -250, tabs->transform()));
  store->tabsList.push_back(
      BuildTab("PlacesTab", Korvane::UI::StoreProductType::EnvironmentSkin, "PLACES", 250, tabs->transform()));

  store->pagesHolderTransform = Rect("PagesHolder", panel->transform(),
                                     {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1},
                                      .anchoredPosition = {0, -320}, .sizeDelta = kPageSize});
  store->pagesHolderTransform->gameObject()->AddComponent<Korvane::UI::StorePagesSwipe>();
  engine::RectTransform* dots = Rect("PageDots", panel->transform(), At({0.5f, 1}, {0, -890}, {240, 30}));
  auto* dotsLayout = dots->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  dotsLayout->spacing = 48;
  dotsLayout->childAlignment = engine::TextAnchor::MiddleCenter;
  dotsLayout->childForceExpandWidth = false;
  dotsLayout->childForceExpandHeight = false;
  store->pageDotsHolderTransform = dots;
  auto arrow = [&](const char* name, float x, const char* icon, void (*onClick)()) {
    engine::RectTransform* rect = Rect(name, panel->transform(), At({0.5f, 1}, {x, -890}, {80, 80}));
    AddImage(rect, kWhite, icon);
    AddButton(rect, onClick);
    return rect->gameObject();
  };
  store->previousPageButtonObject =
      arrow("PreviousPage", -170, "icon/chevron_left", [] { StoreUIController::PreviousPageButton(); });
  store->nextPageButtonObject = arrow("NextPage", 170, "icon/chevron_right", [] { StoreUIController::NextPageButton(); });

  // Two lines on each button: what it does, and the amount (price or coins) below.
  auto twoLines = [&](const char* name, float x, const engine::Color& color, const char* label, auto onClick,
                      engine::Text*& amount) {
    engine::Text* title = nullptr;
    Korvane::UXButton* button =
        LabelButton(name, panel->transform(), At({0.5f, 0}, {x, 50}, {440, 160}), color, label, 40, onClick, &title);
    title->rectTransform()->SetSizeDelta({0, -60});
    title->rectTransform()->SetAnchoredPosition({0, 30});
    amount = AddText(Rect("Amount", button->transform(), At({0.5f, 0}, {0, 16}, {400, 60})), "0", 48, kGold);
    return button->gameObject();
  };
  store->unlockRandomButtonObject = twoLines("UnlockRandom", -240, kConfirm, "UNLOCK RANDOM",
                                             [] { StoreUIController::UnlockRandomButton(); }, store->unlockRandomPriceText);
  store->getCoinsButtonObject = twoLines("GetCoins", 240, {0.36f, 0.36f, 0.6f, 1.0f}, "WATCH VIDEO",
                                         [] { StoreUIController::GetCoinsForAds(); }, store->coinsForAdsText);
  return store;
}

}  // namespace StoreBuilder
