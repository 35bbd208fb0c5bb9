// The meta-game's registration and scene objects.
#include "scene/meta_game_builder.h"

#include "meta/store_database.h"
#include "scene/chest_room_builder.h"
#include "scene/store_builder.h"
#include "scene/store_pictures.h"

namespace MetaGameBuilder {

// Registers the catalogue asset and store templates first, then builds the store model, store
// screen and chest room.
void Register() {
  Korvane::UI::StoreDatabase::RegisterAsset();
  StoreBuilder::RegisterTemplates();
}

void Build() {
  // Reads the loaded catalogue, so Register and the asset's loading must come first.
  StorePictures::Register(Korvane::UI::StoreDatabase::Loaded());
  StoreBuilder::BuildStoreController();
  StoreBuilder::BuildStoreScreen();
  ChestRoomBuilder::BuildChestRoom();
}

}  // namespace MetaGameBuilder
