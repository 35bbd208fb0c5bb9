// StoreController: the store model of the game scene. Knows which products are
// unlocked and which one of each kind is selected (StoreSaveData), keeps that state in
// "StoreData.dat" in the persistent-data directory (binary .NET encoding, atomic
// writes), and hands out random locked products. It charges nothing: prices are read
// here and charged by the callers.
//
// The state is written after every unlock and successful buy, when the application
// loses focus, when the controller is destroyed and when the scene changes; a selection
// alone reaches the file at the next of these moments. A refused write is tried again
// every frame until one lands. The live state belongs to the
// running App (a relaunch reads the file again).
#pragma once

#include <string>

#include "meta/store_database.h"
#include "meta/store_save_data.h"
#include "platform/event.h"
#include "platform/game_object.h"

namespace Korvane::UI {

// Raised with the newly selected product.
using StoreCallBack = engine::Event<StoreProduct*>;

class StoreController final : public engine::Behaviour {
 public:
  static constexpr const char* SAVE_FILE_NAME = "StoreData.dat";

  // The controller of the scene; null when there is none.
  static StoreController* instance;
  // Scene reference to the catalogue (StoreDatabase::Loaded() in the game).
  StoreDatabase* storeDatabase = nullptr;

  // instance's catalogue; null without a controller.
  static StoreDatabase* Database();
  static bool IsInitialized();
  static StoreCallBack& OnProductSelected();
  // The live state.
  static StoreSaveData& savedData();

  static int CharacterSkinPrice();
  static int EnvironmentSkinPrice();
  static int SelectedCharacterSkinId() { return savedData().selectedCharacterSkinId; }
  static int SelectedEnvironmentSkinId() { return savedData().selectedEnvironmentSkinId; }

  // The selection field of that type (neither saves).
  static int GetSelectedProductSkinID(StoreProductType productType);
  static void SetSelectedProductSkinID(StoreProductType productType, int id);

  // The first product with that id; an unknown id logs "Product with id: ID is not
  // found." and gives the first product of the catalogue (null when it is empty).
  static StoreProduct* GetProduct(int id);
  template <class T>
  static T* GetProduct(int id) {
    return dynamic_cast<T*>(GetProduct(id));
  }
  static StoreProduct* GetSelectedProduct(StoreProductType type);
  template <class T>
  static T* GetSelectedProduct(StoreProductType type) {
    return dynamic_cast<T*>(GetSelectedProduct(type));
  }
  // The default product of that type that a first launch ends up selecting (the last
  // default of the type in catalogue order), or null.
  static StoreProduct* GetDefaultProduct(StoreProductType type);

  static bool IsProductUnlocked(int id);
  static bool IsProductUnlocked(const StoreProduct* product);

  // Selects an unlocked product that is not selected yet, raises OnProductSelected and
  // returns true; otherwise false and nothing changes. Not saved.
  static bool TryToSelectProduct(StoreProduct* product);
  static bool TryToSelectProduct(int id);
  // Unlocks, tries to select, saves. Does not apply the skin to the game.
  static void UnlockProduct(StoreProduct* product);
  static void UnlockProduct(int productId);
  // For a product that can be unlocked: applies it to the game (product->Unlock()),
  // unlocks, tries to select, saves and returns true. Charges nothing.
  static bool TryToBuyProduct(StoreProduct* product);
  static bool TryToBuyProduct(int productId);

  static StoreProduct* GetRandomLockedProduct();
  static StoreProduct* GetRandomLockedProduct(StoreProductType type);

  // Writes the state to "StoreData.dat" (atomic). A write the system refuses is logged
  // (once until a save lands) and reported as false; the file on disk stays as it was,
  // and Update tries again.
  static bool Save();
  // Reads the state (a missing file is a new record, a corrupt one is logged and kept
  // aside); with nothing unlocked, unlocks and selects the default products.
  static void LoadSave();

  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

 private:
  engine::EventToken sceneChangedToken = 0;
};

}  // namespace Korvane::UI
