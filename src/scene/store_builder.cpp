// The store model, screen and tile templates, made in code.
#include "scene/store_builder.h"

#include "framework/widgets/aspect_layout.h"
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
#include "scene/canvas_orders.h"
#include "scene/meta_ui_kit.h"
#include "scene/scene_parts.h"

namespace StoreBuilder {

using namespace MetaUiKit;
using Korvane::UI::StoreUIController;
using engine::Vector2;

namespace {

// The store's least control (tabs, dots, arrows, close): 7 mm at the canvas's least scale
// (CanvasFit), which lets the sideways layout (a panel of kPanelHeight beside the
// preview) fill a short landscape phone.
constexpr float kTarget = 132.0f;
// The panel's rows are laid out against this height: the pages end 740 below the top edge, the
// dots and arrows run from 754 to 886, and the two buttons are anchored to the bottom. Shrinking
// it moves the buttons up towards the arrows.
constexpr float kPanelHeight = 1160.0f;
constexpr Vector2 kTileSize{260, 250};
// Room for three columns and two rows of tiles: 3 * 260 + 2 * 40 = 860 across and 2 * 250 + 30 =
// 530 down, so a third row would run out of the page. The width also serves as the panel's width
// in the sideways layout.
constexpr Vector2 kPageSize{1080, 540};
constexpr engine::Color kTileNeutral{0.32f, 0.32f, 0.48f, 1.0f};
constexpr engine::Color kLockedTint{0.22f, 0.22f, 0.30f, 1.0f};

// Makes one tile on `root`. The click handler captures the item added in this same call, so every
// run of the builder wires a tile to itself.
void BuildTile(engine::GameObject& root) {
  engine::RectTransform* rect = RootRect(root, At({0.5f, 0.5f}, {0, 0}, kTileSize));
  auto* item = root.AddComponent<Korvane::UI::StoreItemUI>();
  item->outlineColorNeutral = kTileNeutral;
  item->outlineColorSelected = kConfirm;
  item->lockedImageColor = kLockedTint;
  // The outline is the tile's whole rectangle, not a frame: the picture laid over it is inset by
  // 14, and the rim left uncovered is what shows as the outline.
  item->outlineImage = AddImage(rect, kTileNeutral);
  item->productImage = AddImage(Rect("Picture", root.transform(), Fill(14)), kWhite);
  item->productImage->preserveAspect = true;
  item->productImage->SetRaycastTarget(false);
  engine::RectTransform* mark = Rect("QuestionMark", root.transform(), Fill());
  AddText(mark, "?", 96, kWhite);
  // Hidden at the start; the item keeps the object, not the text, so that the whole mark can be
  // switched.
  mark->gameObject()->SetActive(false);
  item->questionMarkObject = mark->gameObject();
  AddButton(rect, [item] { item->OnClick(); });
}

void BuildPage(engine::GameObject& root) {
  engine::RectTransform* rect =
      RootRect(root, {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1}, .sizeDelta = kPageSize});
  // Clear, but it catches a swipe that starts between the tiles.
  AddImage(rect, {1, 1, 1, 0});
  // The grid places the tiles, so their own position in BuildTile does not matter once they are
  // children of a page.
  auto* grid = root.AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = kTileSize;
  grid->spacing = {40, 30};
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  grid->childAlignment = engine::TextAnchor::UpperCenter;
  root.AddComponent<Korvane::UI::StorePage>()->gridLayourGroup = grid;
}

// The dot is a button that turns to its page: a clear square of the least tap target
// round the small circle that shows (StoreUIController colours the "Circle").
void BuildDot(engine::GameObject& root) {
  engine::RectTransform* rect = RootRect(root, At({0.5f, 0.5f}, {0, 0}, {kTarget, kTarget}));
  AddImage(rect, {1, 1, 1, 0});
  AddImage(Rect("Circle", rect->transform(), At({0.5f, 0.5f}, {0, 0}, {24, 24})), kWhite, "ui/circle")
      ->SetRaycastTarget(false);
  // The press handler is static and is told which dot was pressed only by this object, so the
  // pointer is captured by value.
  engine::GameObject* dot = &root;
  AddButton(rect, [dot] { StoreUIController::OnPageDotPressed(dot); });
}

// Makes one tab hanging from the top of `parent`, with `x` measured from its centre line. With a
// width of 470, tabs at -250 and 250 span -485 to -15 and 15 to 485, which leaves a gap of 30.
Korvane::UI::StoreTab* BuildTab(const char* name, Korvane::UI::StoreProductType type, const char* label, float x,
                                engine::Transform* parent) {
  engine::RectTransform* rect = Rect(name, parent, At({0.5f, 1}, {x, -30}, {470, kTarget}));
  auto* tab = rect->gameObject()->AddComponent<Korvane::UI::StoreTab>();
  tab->type = type;
  // The first colours come from the tab's own fields, so the component has to be added before its
  // images and label.
  tab->backPanelImage = AddImage(rect, tab->backNeutralColor);
  // A strip along the tab's bottom edge, 10 high and 40 narrower than the tab: 430 of 470.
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
  // One name stands for all three, because they are registered together; a template added below is
  // covered by the same check.
  if (engine::Templates::Has(StoreUIController::STORE_ITEM_POOL_NAME)) return;
  engine::Templates::Register(StoreUIController::STORE_ITEM_POOL_NAME, BuildTile);
  engine::Templates::Register(StoreUIController::PAGES_POOL_NAME, BuildPage);
  engine::Templates::Register(StoreUIController::PAGE_DOT_POOL_NAME, BuildDot);
}

Korvane::UI::StoreController* BuildStoreController() {
  // The scope lasts until the return, so the database is already set when it closes.
  engine::ConstructionScope scope;
  auto* controller = engine::GameObject::Create("StoreController")->AddComponent<Korvane::UI::StoreController>();
  controller->storeDatabase = &Korvane::UI::StoreDatabase::Loaded();
  return controller;
}

// Builds the whole screen and fills in the controller's references as it goes. Rectangles that
// differ between upright and sideways are handed to the layout with both placements, upright
// first.
StoreUIController* BuildStoreScreen() {
  RegisterTemplates();
  engine::ConstructionScope scope;
  engine::Canvas* canvas = ScenePartsBuilder::ScreenCanvas("StoreCanvas", CanvasOrders::kStore, nullptr, kTarget);
  engine::GameObject* canvasObject = canvas->gameObject();
  engine::RectTransform* canvasRect = engine::RectTransform::Of(canvasObject);
  // Only the canvas component is off; the object and its children stay active while the screen is
  // closed.
  canvas->SetEnabled(false);

  auto* store = canvasObject->AddComponent<StoreUIController>();
  store->animationConfig = &Korvane::UI::StoreAnimationConfig::Loaded();
  // These fields hold pool names, not objects; they must match the names used in
  // RegisterTemplates.
  store->storeItemPrefab = StoreUIController::STORE_ITEM_POOL_NAME;
  store->pagePrefab = StoreUIController::PAGES_POOL_NAME;
  store->pageDotPrefab = StoreUIController::PAGE_DOT_POOL_NAME;
  store->storeCanvas = canvas;
  store->storeCanvasRect = canvasRect;
  engine::Transform* root = canvasRect->transform();

  store->storeBackground = AddImage(Rect("Background", root, Fill()), kWhite);
  // Made before the safe area and the panel, so it lies beneath them and takes the taps that miss
  // their controls.
  engine::RectTransform* backgroundClose = Rect("BackgroundClose", root, Fill());
  store->backgroundCloseButton = AddButton(backgroundClose, [] { StoreUIController::CloseStoreButton(); });

  auto* layout = canvasObject->AddComponent<Korvane::AspectLayout>();
  engine::RectTransform* safeArea = Rect("SafeArea", root, Fill());
  layout->Add(safeArea, Fill(), Fill(), true);
  // Upright the preview stands above the panel; on its side it takes the middle of the
  // part left of the panel, which stands at the right, as tall as the screen.
  engine::RectTransform* showcase = Rect("Showcase", safeArea->transform(), Fill());
  // On a parent 2340 wide the sideways showcase is 2340 - 1080 = 1260 wide and its centre moves
  // 540 to the left, so it spans 0 to 1260, exactly the part beside the panel.
  layout->Add(showcase, Fill(),
              {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .anchoredPosition = {-kPageSize.x / 2, 0},
               .sizeDelta = {-kPageSize.x, kPanelHeight}});
  engine::RectTransform* shine = Rect("Shine", showcase->transform(), At({0.5f, 1}, {0, -120}, {760, 760}));
  AddImage(shine, {1, 1, 1, 0.35f}, "store/shine")->SetRaycastTarget(false);
  store->shineTransform = shine;
  store->shineCanvasGroup = shine->gameObject()->AddComponent<engine::CanvasGroup>();
  store->previewImage = AddImage(Rect("Preview", showcase->transform(), At({0.5f, 1}, {0, -180}, {760, 570})), kWhite);
  store->previewImage->preserveAspect = true;
  store->previewImage->SetRaycastTarget(false);

  store->coinsAmountText = AddCoinsPanel(safeArea->transform(), &store->coinsPanelTransform);

  engine::RectTransform* closeHolder = Rect("CloseHolder", safeArea->transform(), At({1, 1}, {-40, -40}, {kTarget, kTarget}));
  // The upright placement repeats the one the holder was made with, so change both together.
  // Sideways the button moves left by the panel's width, to 1120 from the right edge, or the panel
  // would cover it.
  layout->Add(closeHolder, At({1, 1}, {-40, -40}, {kTarget, kTarget}), At({1, 1}, {-kPageSize.x - 40, -40}, {kTarget, kTarget}));
  store->closeButtonTransform = closeHolder;
  store->closeButton = LabelButton("Close", closeHolder->transform(), Fill(), kPanel, "X", 64,
                                   [] { StoreUIController::CloseStoreButton(); });

  // Made with an empty placement, since the layout supplies both.
  engine::RectTransform* panel = Rect("StorePanel", root, {});
  layout->Add(panel, {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .sizeDelta = {0, kPanelHeight}},
              {.anchorMin = {1, 0.5f}, .anchorMax = {1, 0.5f}, .pivot = {1, 0.5f}, .sizeDelta = {kPageSize.x, kPanelHeight}},
              true);
  // The panel's colour: its own rectangle upright; on its side a column through the
  // whole height of the screen (it slides with the panel).
  engine::RectTransform* backdrop = Rect("Backdrop", panel->transform(), Fill());
  // Sideways it is the panel's height plus twice that, 3480 in all, reaching 1160 above and below
  // the panel.
  layout->Add(backdrop, Fill(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 2 * kPanelHeight}});
  AddImage(backdrop, kPanel);
  store->storePanel = panel;
  store->storePanelCanvasGroup = panel->gameObject()->AddComponent<engine::CanvasGroup>();
  engine::RectTransform* tabs = Rect("Tabs", panel->transform(), Fill());
  store->tabsList.push_back(
      BuildTab("CarsTab", Korvane::UI::StoreProductType::CharacterSkin, "CARS", -250, tabs->transform()));
  store->tabsList.push_back(
      BuildTab("PlacesTab", Korvane::UI::StoreProductType::EnvironmentSkin, "PLACES", 250, tabs->transform()));

  // The same size and top-centre anchoring as a page, so a page at offset zero covers the holder
  // exactly.
  store->pagesHolderTransform = Rect("PagesHolder", panel->transform(),
                                     {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1},
                                      .anchoredPosition = {0, -200}, .sizeDelta = kPageSize});
  store->pagesHolderTransform->gameObject()->AddComponent<Korvane::UI::StorePagesSwipe>();
  // One row under the pages: the dots touch each other (each a whole tap target), the
  // arrows stand beyond three of them.
  const auto row = [](float x, float width) {
    return engine::RectTransformDef{.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 0.5f},
                                    .anchoredPosition = {x, -820}, .sizeDelta = {width, kTarget}};
  };
  // Three dots of 132 span -198 to 198, and the arrows centred at 330 begin at 264. Four dots
  // would just touch the arrows, and five would run under them.
  engine::RectTransform* dots = Rect("PageDots", panel->transform(), row(0, 3 * kTarget));
  auto* dotsLayout = dots->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  dotsLayout->spacing = 0;
  dotsLayout->childAlignment = engine::TextAnchor::MiddleCenter;
  // Without forced expansion one or two dots stay side by side in the middle instead of spreading
  // over the row.
  dotsLayout->childForceExpandWidth = false;
  dotsLayout->childForceExpandHeight = false;
  store->pageDotsHolderTransform = dots;
  // The clear square takes the tap over the full target, while the icon is only 84 wide. `onClick`
  // is a plain function pointer, so the lambdas passed in cannot capture anything.
  auto arrow = [&](const char* name, float x, const char* icon, void (*onClick)()) {
    engine::RectTransform* rect = Rect(name, panel->transform(), row(x, kTarget));
    AddImage(rect, {1, 1, 1, 0});
    AddImage(Rect("Icon", rect->transform(), At({0.5f, 0.5f}, {0, 0}, {84, 84})), kWhite, icon)->SetRaycastTarget(false);
    AddButton(rect, onClick);
    return rect->gameObject();
  };
  store->previousPageButtonObject =
      arrow("PreviousPage", -2.5f * kTarget, "icon/chevron_left", [] { StoreUIController::PreviousPageButton(); });
  store->nextPageButtonObject =
      arrow("NextPage", 2.5f * kTarget, "icon/chevron_right", [] { StoreUIController::NextPageButton(); });

  // Two lines on each button: what it does, and the amount (price or coins) below.
  auto twoLines = [&](const char* name, float x, const engine::Color& color, const char* label, auto onClick,
                      engine::Text*& amount) {
    engine::Text* title = nullptr;
    Korvane::UXButton* button =
        LabelButton(name, panel->transform(), At({0.5f, 0}, {x, 50}, {440, 160}), color, label, 40, onClick, &title);
    // Takes 60 off the title's height and lifts it by half of that, so its top edge stays in place
    // and the lower part is freed for the amount.
    title->rectTransform()->SetSizeDelta({0, -60});
    title->rectTransform()->SetAnchoredPosition({0, 30});
    amount = AddText(Rect("Amount", button->transform(), At({0.5f, 0}, {0, 16}, {400, 60})), "0", 48, kGold);
    return button->gameObject();
  };
  // Buttons 440 wide centred at -240 and 240 leave a gap of 40 between them.
  store->unlockRandomButtonObject = twoLines("UnlockRandom", -240, kConfirm, "UNLOCK RANDOM",
                                             [] { StoreUIController::UnlockRandomButton(); }, store->unlockRandomPriceText);
  store->getCoinsButtonObject = twoLines("GetCoins", 240, {0.36f, 0.36f, 0.6f, 1.0f}, "WATCH VIDEO",
                                         [] { StoreUIController::GetCoinsForAds(); }, store->coinsForAdsText);
  return store;
}

}  // namespace StoreBuilder
