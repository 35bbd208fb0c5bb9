// The store and chest room as the driver sees them.
#include "app/sim/meta_driver.h"

#include "game/game_controller.h"
#include "meta/chest_room_controller.h"
#include "meta/chest_ui_behaviour.h"
#include "meta/store_controller.h"
#include "meta/store_item_ui.h"
#include "meta/store_page.h"
#include "meta/store_ui_controller.h"
#include "platform/image.h"
#include "platform/transform.h"

using nlohmann::json;
using namespace Korvane::UI;

namespace {

// Describes the store and the chest room as JSON, and makes single moves in the chest room for an
// automatic player. StoreState joins the controllers' static values with a walk over the pages and
// their tiles; ChestRoomState does the same with the room's chests. Both chest methods read a
// chest's reward field to tell whether it is open, Reward::None meaning closed. The two names
// returned here must match the keys typed out in StoreState, where unlocked ids are filed under
// them.
const char* Kind(StoreProductType type) { return type == StoreProductType::CharacterSkin ? "car" : "environment"; }

}  // namespace

json MetaDriver::StoreState() {
  json state;
  // May be null, so each use below has a fallback: 0 coins for a video, and every unlocked id
  // filed as unknown.
  StoreDatabase* db = StoreController::Database();
  state["initialized"] = StoreController::IsInitialized();
  state["open"] = StoreUIController::IsOpen();
  state["tab"] = Kind(StoreUIController::CurrentProductType());
  state["page"] = StoreUIController::CurrentPageIndex();
  state["balance"] = GameController::CoinsCount();
  state["prices"] = {{"car", StoreController::CharacterSkinPrice()}, {"environment", StoreController::EnvironmentSkinPrice()}};
  state["coinsForVideo"] = db != nullptr ? db->CoinsForAdsAmount() : 0;
  state["selected"] = {{"car", StoreController::SelectedCharacterSkinId()},
                       {"environment", StoreController::SelectedEnvironmentSkinId()}};
  // All three lists exist from the start, so a reader finds an empty array rather than a missing
  // key. "unknown" collects saved ids that the database has no product for.
  json unlocked = {{"car", json::array()}, {"environment", json::array()}, {"unknown", json::array()}};
  for (int id : StoreController::savedData().unlockedProductsIds) {
    const StoreProduct* product = db != nullptr ? db->FindProduct(id) : nullptr;
    unlocked[product != nullptr ? Kind(product->Type()) : "unknown"].push_back(id);
  }
  state["unlocked"] = unlocked;
  state["rouletteRunning"] = StoreUIController::IsRouletteRunning();
  state["canInteract"] = StoreUIController::CanInteract();
  json tiles = json::array();
  json pages = json::array();
  // Pages and tiles are walked only while the store screen exists; otherwise both arrays stay
  // empty.
  if (StoreUIController::instance != nullptr) {
    for (StorePage* page : StoreUIController::PagesList()) {
      pages.push_back(page->gameObject()->name());
      for (StoreItemUI* tile : page->StoreItemsList()) {
        const StoreProduct* p = tile->ProductRef();
        // Skips tiles with no product and tiles that are switched off. The null test has to come
        // first, since everything below reads through `p`.
        if (p == nullptr || !tile->gameObject()->activeSelf()) continue;
        tiles.push_back({{"name", tile->transform()->Path()},
                         {"page", page->gameObject()->name()},
                         {"productId", p->ID()},
                         {"productName", p->ProductName()},
                         {"comingSoon", p->BehaviourType() == BehaviourType::Dummy},
                         {"unlocked", p->IsUnlocked()},
                         {"selected", p->ID() == StoreController::GetSelectedProductSkinID(p->Type())},
                         {"highlighted", tile->outlineImage != nullptr &&
                                             tile->outlineImage->color() == tile->outlineColorSelected}});
      }
    }
  }
  state["pages"] = pages;
  state["tiles"] = tiles;
  return state;
}

void MetaDriver::SpendKeyOrCloseChestRoom() {
  // Makes one move per call, so the caller repeats it until the room closes. While keys are left
  // the room's instance must exist, as it is used below without a test.
  if (ChestRoomController::KeysLeft() <= 0) {
    ChestRoomController::CloseChestRoom();
    return;
  }
  for (ChestUIBehaviour* chest : ChestRoomController::instance->chestsBehavioursArray)
    if (chest->reward == ChestUIBehaviour::Reward::None) {
      ChestRoomController::OnChestClick(chest);
      // Stops after one click, so that the number of keys is looked at again before the next
      // chest.
      return;
    }
}

json MetaDriver::ChestRoomState() {
  json state;
  ChestRoomController* room = ChestRoomController::instance;
  state["open"] = ChestRoomController::IsChestRoomOpened();
  state["keys"] = ChestRoomController::KeysLeft();
  state["coins"] = ChestRoomController::CoinsAmount();
  const StoreProduct* prize = ChestRoomController::MainPrize();
  // Null stands for no prize, which a reader can tell apart from any product id.
  state["prize"] = prize != nullptr ? json(prize->ID()) : json(nullptr);
  state["grandPrizeGiven"] = ChestRoomController::IsTopPrizeOwned();
  state["extraKeysUsed"] = ChestRoomController::ExtraKeysUsed();
  state["wasLaunched"] = ChestRoomController::WasLaunched();
  state["offerShown"] = room != nullptr && room->extraKeysPanelObject != nullptr && room->extraKeysPanelObject->activeSelf();
  json chests = json::array();
  int opened = 0;
  if (room != nullptr) {
    for (const ChestUIBehaviour* chest : room->chestsBehavioursArray) {
      json c = {{"name", chest->transform()->Path()}, {"opened", chest->reward != ChestUIBehaviour::Reward::None}};
      // The extra fields depend on the reward: coins add an amount, an item adds a product id, and
      // a closed chest has neither.
      if (chest->reward == ChestUIBehaviour::Reward::Coins) {
        c["reward"] = "coins";
        c["coins"] = chest->rewardCoins;
      } else if (chest->reward == ChestUIBehaviour::Reward::Item) {
        c["reward"] = "skin";
        c["productId"] = chest->rewardProductId;
      }
      // Adds 1 for an opened chest and 0 for a closed one, by the same test as the "opened" field.
      opened += chest->reward != ChestUIBehaviour::Reward::None;
      chests.push_back(c);
    }
  }
  state["chestsOpened"] = opened;
  state["chests"] = chests;
  return state;
}
