// Builds the store model and the store screen of the game scene in code, as an editor
// would have them: the StoreController over the shipped catalogue, the screen's canvas
// with its background, preview, coin panel, close button, tabs, pages holder, page dots
// and buttons, and the tile, page and dot templates its pools make copies of.
//
// Object paths the driver presses (UI::PressButton):
//   StoreCanvas/BackgroundClose, StoreCanvas/SafeArea/CloseHolder/Close,
//   StoreCanvas/StorePanel/Tabs/CarsTab, .../Tabs/PlacesTab,
//   StoreCanvas/StorePanel/UnlockRandom, StoreCanvas/StorePanel/GetCoins,
//   StoreCanvas/StorePanel/PagesHolder/Page1/Item_<product id> (Page2 likewise).
#pragma once

namespace engine {
class Transform;
}
namespace Korvane::UI {
class StoreController;
class StoreUIController;
}

namespace StoreBuilder {

// Registers the "StoreItem", "StorePage" and "PageDot" templates (once per App).
void RegisterTemplates();
// The store model on its own object; call it before anything asks the store.
Korvane::UI::StoreController* BuildStoreController();
// The store screen (closed). Needs the scene's PoolManager and the tween runner.
Korvane::UI::StoreUIController* BuildStoreScreen();

}  // namespace StoreBuilder
