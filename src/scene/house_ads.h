// HouseAds: what the fake ad network's house creatives promote in the game: the store's
// locked skins and places in catalogue order, one per showing, with their store pictures;
// a tap on the house banner opens the store. Installed by the game scene.
#pragma once

#include "services/ads_dummy_controller.h"

namespace HouseAds {

// Hands Creative and OpenStoreFromBanner to the fake network for the running App.
void Install();
// The n-th showing's creative: the (n mod count)-th locked product, or, with every skin
// owned, the n-th product of the catalogue (coming-soon tiles are never promoted).
HouseCreative Creative(int showing);
// Opens the store unless a level's win, the pause screen, the store itself or the chest
// room is on screen.
void OpenStoreFromBanner();

}  // namespace HouseAds
