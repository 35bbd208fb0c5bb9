// Store pages.
#include "meta/store_page.h"

#include <string>

#include "framework/pool/pool_manager.h"
#include "meta/store_controller.h"
#include "meta/store_item_ui.h"
#include "meta/store_ui_controller.h"
#include "platform/canvas.h"
#include "platform/grid_layout_group.h"

namespace Korvane::UI {

void StorePage::Init(const StoreDatabase::ProductList& products) {
  storeItemPool = Core::PoolManager::GetPoolByName(StoreUIController::STORE_ITEM_POOL_NAME);
  storeItemsList.clear();
  if (gridLayourGroup != nullptr) gridLayourGroup->SetEnabled(true);
  const int selectedId = StoreController::GetSelectedProductSkinID(StoreUIController::CurrentProductType());
  for (StoreProduct* product : products) {
    engine::GameObject* tile = storeItemPool != nullptr ? storeItemPool->GetPooledObject() : nullptr;
    auto* item = tile != nullptr ? tile->GetComponent<StoreItemUI>() : nullptr;
    if (item == nullptr) continue;
    // A stable name, so that the driver and tests can press a tile by its path.
    tile->SetName("Item_" + std::to_string(product->ID()));
    tile->transform()->SetParent(transform(), false);
    tile->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    storeItemsList.push_back(item);
    item->Init(product, product->ID() == selectedId);
  }
  // The grid places the tiles now and is then switched off: however long the next frame
  // takes, the tiles have their places before anything animates them.
  if (gridLayourGroup != nullptr) {
    engine::Canvas::ForceUpdateCanvases();
    gridLayourGroup->SetEnabled(false);
  }
}

void StorePage::UpdatePage() {
  const int selectedId = StoreController::GetSelectedProductSkinID(StoreUIController::CurrentProductType());
  for (StoreItemUI* item : storeItemsList)
    if (item->ProductRef() != nullptr) item->UpdateItem(item->ProductRef()->ID() == selectedId);
}

}  // namespace Korvane::UI
