// StorePage: one page of store tiles in a grid. The grid places the tiles as the page is
// set up and is then switched off, so the tiles keep their places while they animate.
#pragma once

#include <vector>

#include "meta/store_database.h"
#include "platform/game_object.h"

namespace engine {
class GridLayoutGroup;
}
namespace Korvane::Core {
class Pool;
}

namespace Korvane::UI {

class StoreItemUI;

class StorePage final : public engine::Behaviour {
 public:
  engine::GridLayoutGroup* gridLayourGroup = nullptr;

  const std::vector<StoreItemUI*>& StoreItemsList() const { return storeItemsList; }

  // Takes one tile per product from the "StoreItem" pool, in order, under this page.
  void Init(const StoreDatabase::ProductList& products);
  // Redraws every tile against the selection of the open tab.
  void UpdatePage();

 private:
  std::vector<StoreItemUI*> storeItemsList;
  Core::Pool* storeItemPool = nullptr;
};

}  // namespace Korvane::UI
