// House creatives from the store catalogue.
#include "scene/house_ads.h"

#include <vector>

#include "game/game_controller.h"
#include "meta/chest_room_controller.h"
#include "meta/store_controller.h"
#include "meta/store_ui_controller.h"
#include "screens/pause_ui_controller.h"

namespace HouseAds {

using Korvane::UI::StoreController;
using Korvane::UI::StoreProduct;
using Korvane::UI::StoreProductType;

void Install() { AdsDummyController::SetHouseContent(Creative, OpenStoreFromBanner); }

HouseCreative Creative(int showing) {
  const Korvane::UI::StoreDatabase* db = StoreController::Database();
  if (db == nullptr) return AdsDummyController::OwnCreative();
  std::vector<const StoreProduct*> locked, all;
  for (const auto& product : db->Products()) {
    if (product->BehaviourType() == Korvane::UI::BehaviourType::Dummy) continue;
    all.push_back(product.get());
    if (!product->IsUnlocked()) locked.push_back(product.get());
  }
  const std::vector<const StoreProduct*>& pool = locked.empty() ? all : locked;
  if (pool.empty()) return AdsDummyController::OwnCreative();
  // The pool is not empty here, so the modulo is valid: with 3 products, showing 7 gives index 1.
  const StoreProduct* product = pool[static_cast<std::size_t>(showing) % pool.size()];
  const bool car = product->Type() == StoreProductType::CharacterSkin;
  std::string line;
  // An empty `locked` means the pool is the owned products, so the line names no price.
  if (locked.empty()) {
    line = car ? "One of your cars: choose it in the store" : "One of your places: choose it in the store";
  } else {
    const int price = car ? StoreController::CharacterSkinPrice() : StoreController::EnvironmentSkinPrice();
    line = std::string(car ? "New car" : "New place") + " in the store: " + std::to_string(price) + " coins";
  }
  return {product->ProductName(), line, product->PreviewSprite(), product->UnlockedIcon()};
}

void OpenStoreFromBanner() {
  if (GameController::WinStage() || PauseUIController::IsShown() || Korvane::UI::StoreUIController::IsOpen() ||
      Korvane::UI::ChestRoomController::IsChestRoomOpened())
    return;
  Korvane::UI::StoreUIController::OpenStore();
}

}  // namespace HouseAds
