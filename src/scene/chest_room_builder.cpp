// The chest room, made in code.
#include "scene/chest_room_builder.h"

#include <string>

#include "framework/widgets/aspect_layout.h"
#include "framework/widgets/ux_button.h"
#include "meta/chest_room_controller.h"
#include "meta/chest_room_settings.h"
#include "meta/chest_ui_behaviour.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/canvas_scaler.h"
#include "platform/files.h"
#include "platform/grid_layout_group.h"
#include "platform/image.h"
#include "platform/layout_group.h"
#include "platform/text.h"
#include "scene/canvas_orders.h"
#include "scene/meta_ui_kit.h"
#include "scene/scene_parts.h"

namespace ChestRoomBuilder {

using namespace MetaUiKit;
using Korvane::UI::ChestRoomController;

namespace {

constexpr engine::Color kChestWood{0.72f, 0.45f, 0.2f, 1.0f};
// The room's least control (its close button): 7 mm at the canvas's least scale
// (CanvasFit); the sideways layout fits the height that leaves a short landscape phone.
constexpr float kTarget = 132.0f;

// Builds one chest and wires it to its behaviour, for BuildChestRoom to collect. `index` goes into
// the object's name alone, so it must count from 1 to give the Chest_1 .. Chest_9 paths the driver
// presses.
Korvane::UI::ChestUIBehaviour* BuildChest(int index, engine::Transform* parent) {
  engine::RectTransform* rect = Rect("Chest_" + std::to_string(index), parent, At({0.5f, 0.5f}, {0, 0}, {250, 220}));
  auto* chest = rect->gameObject()->AddComponent<Korvane::UI::ChestUIBehaviour>();
  // Invisible (alpha 0), but it spans the whole chest as the button's surface; the pictures laid
  // over it give up their raycast target so that they don't take the tap.
  AddImage(rect, {1, 1, 1, 0});
  engine::RectTransform* closed = Rect("ChestImage", rect->transform(), Fill(10));
  AddImage(closed, kChestWood, "chest/closed")->SetRaycastTarget(false);
  chest->chestImageObject = closed->gameObject();
  engine::RectTransform* item = Rect("ItemReward", rect->transform(), Fill());
  chest->itemRewardImage = AddImage(item, kWhite);
  chest->itemRewardImage->SetRaycastTarget(false);
  chest->itemRewardPanel = item->gameObject();
  engine::RectTransform* coins = Rect("CoinsReward", rect->transform(), Fill());
  AddImage(coins, kPanel)->SetRaycastTarget(false);
  chest->coinRewardText = AddText(Rect("Amount", coins->transform(), Fill()), "0", 64, kGold);
  chest->coinsRewardPanel = coins->gameObject();
  // The click handler keeps a bare pointer to the behaviour, which sits on the same object as the
  // button.
  chest->buttonRef = AddButton(rect, [chest] { chest->OnChestClick(); });
  // Comes last, when the references set above are all in place.
  chest->Reset();
  return chest;
}

}  // namespace

// Builds the room from the canvas down and returns its controller, a component of the canvas
// object and not a separate allocation for the caller to free. Each part is made, placed for both
// screen shapes through the layout, then handed to the controller's fields. Parts made with an
// empty placement `{}` depend on their layout->Add call for a position.
ChestRoomController* BuildChestRoom() {
  // Lives until the function returns, so the room is built and wired inside one scope.
  engine::ConstructionScope scope;
  engine::CanvasScaler* scaler = nullptr;
  engine::Canvas* canvas = ScenePartsBuilder::ScreenCanvas("ChestRoomCanvas", CanvasOrders::kChestRoom, &scaler, kTarget);
  engine::GameObject* canvasObject = canvas->gameObject();
  engine::RectTransform* canvasRect = engine::RectTransform::Of(canvasObject);

  auto* room = canvasObject->AddComponent<ChestRoomController>();
  // The settings are applied while the room's references are still unset, so applying them must
  // not need any part made below.
  room->ApplySettings(Korvane::UI::LoadChestRoomSettings(
      engine::Files::Join(engine::Application::dataAssetsPath(), Korvane::UI::ChestRoomSettings::kFileName)));
  room->mainCanvas = canvas;
  room->mainCanvasScaler = scaler;
  // The sprite and colour of an unused key must be set before the key slots are made: the loop
  // below reads them back from the room.
  room->keySprite = "chest/key";
  room->keyUncollectedSprite = "chest/key_used";
  // The key pictures carry their own colours: the tints only dim a used key.
  room->keyColor = kWhite;
  room->keyUncollectedColor = {0.7f, 0.7f, 0.78f, 1.0f};

  engine::RectTransform* panel = Rect("Panel", canvasRect->transform(), Fill());
  // Opaque: the win panel's text under the room must not read through; it also keeps
  // taps off the board.
  AddImage(panel, {0.05f, 0.05f, 0.12f, 1.0f});
  room->mainPanel = panel;
  // Takes a rectangle with its upright placement first and its sideways one second.
  auto* layout = canvasObject->AddComponent<Korvane::AspectLayout>();
  engine::RectTransform* safeArea = Rect("SafeArea", panel->transform(), Fill());
  layout->Add(safeArea, Fill(), Fill(), true);

  // Parented to the safe area, not the holder, so the holder's fade leaves the coin count alone.
  room->coinsText = AddCoinsPanel(safeArea->transform(), &room->coinsPanel);

  engine::RectTransform* holder = Rect("Holder", safeArea->transform(), Fill());
  room->holderTransform = holder;
  room->holderCanvasGroup = holder->gameObject()->AddComponent<engine::CanvasGroup>();
  // The prize, words, chests, keys, offer and close button hang under the holder, so they all
  // start unseen until its alpha is raised.
  room->holderCanvasGroup->SetAlpha(0.0f);

  // Upright: the prize, the words, the chests and the keys one under the other. On its
  // side: the prize at the left, the words over the chests in the middle, the keys (or
  // the offer) over the close button at the right.
  const auto centred = [](float x, float y, engine::Vector2 size) { return At({0.5f, 0.5f}, {x, y}, size); };
  // Distance of the side columns from the centre. The widest part there, the 760 wide offer, runs
  // from 500 to 1260, clear of the chests, which end at 450.
  constexpr float kRight = 880;
  engine::RectTransform* prize = Rect("TopPrize", holder->transform(), {});
  layout->Add(prize, At({0.5f, 1}, {0, -200}, {560, 460}), centred(-kRight, 0, {560, 460}));
  // Larger than the 560 x 460 prize, so the glow shows 30 beyond its sides and 80 above and below.
  engine::RectTransform* shine = Rect("Shine", prize->transform(), At({0.5f, 0.5f}, {0, 0}, {620, 620}));
  AddImage(shine, {1, 0.95f, 0.6f, 0.45f}, "chest/shine")->SetRaycastTarget(false);
  room->topPrizeShine = shine;
  room->mainPrizeImage = AddImage(Rect("PrizeImage", prize->transform(), Fill(20)), kWhite);
  room->mainPrizeImage->SetRaycastTarget(false);
  // Shares the prize's place with PrizeImage; the room holds a reference to each, so it can show a
  // picture or a pile of coins. The amount is written once, here, from the controller's constant.
  engine::RectTransform* pile = Rect("PrizeCoins", prize->transform(), Fill(60));
  AddImage(pile, kGold, "chest/coins")->SetRaycastTarget(false);
  AddText(Rect("Amount", pile->transform(), Fill()), std::to_string(ChestRoomController::kGrandPrizeCoins), 90, kPanel);
  room->mainPrizeCoins = pile->gameObject();

  engine::RectTransform* words = Rect("ChooseChest", holder->transform(), {});
  layout->Add(words, At({0.5f, 1}, {0, -680}, {900, 90}), centred(0, 390, {900, 90}));
  room->chooseChestText = AddText(words, "CHOOSE A CHEST", 56, kWhite);

  // Three rows of 220 with two gaps of 30 fill the 720 height exactly, and three columns take 850
  // of the 900 width. A tenth chest would start a fourth row and need 970.
  engine::RectTransform* chests = Rect("Chests", holder->transform(), {});
  layout->Add(chests, At({0.5f, 1}, {0, -780}, {900, 720}), centred(0, -50, {900, 720}));
  auto* grid = chests->gameObject()->AddComponent<engine::GridLayoutGroup>();
  // The same size as the rectangle in BuildChest; change the two together.
  grid->cellSize = {250, 220};
  grid->spacing = {50, 30};
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  grid->childAlignment = engine::TextAnchor::UpperCenter;
  // The array follows the names with a shift of one: entry 0 is Chest_1, entry 8 is Chest_9.
  for (int i = 1; i <= kChestCount; ++i) room->chestsBehavioursArray.push_back(BuildChest(i, chests->transform()));

  engine::RectTransform* keys = Rect("Keys", holder->transform(), {});
  layout->Add(keys, At({0.5f, 0}, {0, 260}, {600, 150}), centred(kRight, 90, {600, 150}));
  // Three keys of 140 with two gaps of 40 take 500 of the 600 width. With forced expansion off,
  // the spare 100 stays at the ends and the keys keep together in the middle.
  auto* keysRow = keys->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  keysRow->spacing = 40;
  keysRow->childAlignment = engine::TextAnchor::MiddleCenter;
  keysRow->childForceExpandWidth = false;
  keysRow->childForceExpandHeight = false;
  room->keysContainerObject = keys->gameObject();
  room->keysPanelCanvasGroup = keys->gameObject()->AddComponent<engine::CanvasGroup>();
  engine::Image* slots[3];
  const char* names[3] = {"LeftKey", "MiddleKey", "RightKey"};
  // Names and slots share an index, left to right, which the three assignments after the loop rely
  // on.
  for (int i = 0; i < 3; ++i) {
    slots[i] = AddImage(Rect(names[i], keys->transform(), At({0.5f, 0.5f}, {0, 0}, {140, 140})), room->keyColor,
                        room->keySprite);
    slots[i]->SetRaycastTarget(false);
  }
  room->leftKeyImage = slots[0];
  room->middleKeyImage = slots[1];
  room->rightKeyImage = slots[2];

  // Takes the place of the keys row: the same spot sideways, nearly the same upright. It starts
  // inactive, so the two don't overlap when the room is built.
  engine::RectTransform* offer = Rect("ExtraKeys", holder->transform(), {});
  layout->Add(offer, At({0.5f, 0}, {0, 280}, {760, 200}), centred(kRight, 90, {760, 200}));
  room->extraKeysPanelObject = offer->gameObject();
  room->extraKeysPanelCanvasGroup = offer->gameObject()->AddComponent<engine::CanvasGroup>();
  LabelButton("GetKeys", offer->transform(), Fill(), kConfirm, "+3 KEYS: WATCH VIDEO", 48,
              [room] { room->GetExtraKeysButton(); });
  offer->gameObject()->SetActive(false);

  Korvane::UXButton* close = LabelButton("Close", holder->transform(), At({0.5f, 0}, {0, 110}, {420, kTarget}), kPanel,
                                         "NO, THANKS", 44, [room] { room->CloseChestRoomButton(); });
  // The upright placement repeats the one given to LabelButton above, so a change must go into
  // both. Sideways the button spans -206 to -74 in height, leaving 64 below the offer, whose lower
  // edge is at -10.
  layout->Add(engine::RectTransform::Of(close->gameObject()), At({0.5f, 0}, {0, 110}, {420, kTarget}),
              centred(kRight, -140, {420, kTarget}));
  // Drawn as it works: dimmed, its label too, until the room's keys are spent (the first
  // visit showed it ready while it took no tap).
  close->canvasGroup = close->gameObject()->AddComponent<engine::CanvasGroup>();
  close->SetInteractable(false);
  room->closeChestRoomButton = close;
  return room;
}

}  // namespace ChestRoomBuilder
