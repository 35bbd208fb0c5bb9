// The meta-game's part of the game scene: what the program registers before the
// bootstrap, and what the game scene's builder adds.
//
//   MetaGameBuilder::Register();   // program start-up, once per App, before the bootstrap
//   ...scene builder: bootstrap object, PoolManager, board, HUD...
//   MetaGameBuilder::Build();      // the store model, the store screen and the chest room
#pragma once

namespace MetaGameBuilder {

// The catalogue as the bootstrap's initialisable asset "StoreDatabase", and the store's
// tile, page and dot templates.
void Register();
// Store model (StoreController over the shipped catalogue), the catalogue's pictures as
// sprites, the store screen and the chest room; all closed. Call after the PoolManager
// exists and before the game controller's Start.
void Build();

}  // namespace MetaGameBuilder
