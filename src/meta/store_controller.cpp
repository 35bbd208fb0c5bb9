// The store model: selection, unlocking, random draws and the save file.
#include "meta/store_controller.h"

#include <algorithm>

#include "framework/bootstrap/scene_loader.h"
#include "framework/save/serializer.h"
#include "platform/app.h"
#include "platform/log.h"

namespace Korvane::UI {

namespace {

// The store state of the running App: a relaunch starts from the file again.
struct StoreState final : engine::AppModule {
  StoreSaveData savedData;
  StoreCallBack onProductSelected;
  bool isInitialized = false;
  // The file could not be read: it is left as it is for this run, so nothing written
  // over it could replace what the player has.
  bool fileUnreadable = false;
  // The last save was refused (a full disk): tried again every frame until one lands,
  // and told once per failing stretch.
  bool saveFailed = false;
};

StoreState& State() { return *engine::App::current()->GetOrAddModule<StoreState>(); }

const char* KindName(StoreProductType type) {
  return type == StoreProductType::CharacterSkin ? "car skin" : "environment skin";
}

// Removes repeated ids (a record from elsewhere may hold them), keeping the first.
bool RemoveRepeatedIds(std::vector<std::int32_t>& ids) {
  std::vector<std::int32_t> unique;
  unique.reserve(ids.size());
  for (std::int32_t id : ids)
    if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
  if (unique.size() == ids.size()) return false;
  ids = std::move(unique);
  return true;
}

// A selection that names no real product of its kind (a file from an earlier catalogue,
// or edited) falls back to the kind's default, unlocked if it is not; true when changed.
bool RepairSelection(StoreProductType type) {
  StoreDatabase* db = StoreController::Database();
  const int id = StoreController::GetSelectedProductSkinID(type);
  const StoreProduct* selected = db != nullptr ? db->FindProduct(id) : nullptr;
  if (selected != nullptr && selected->Type() == type && selected->BehaviourType() != BehaviourType::Dummy) return false;
  StoreProduct* fallback = StoreController::GetDefaultProduct(type);
  if (fallback == nullptr) return false;
  engine::Log::Warning(std::string("[Store Module]: the saved ") + KindName(type) + " " + std::to_string(id) +
                       " is not in the catalogue; the default " + KindName(type) + " " +
                       std::to_string(fallback->ID()) + " is selected instead.");
  StoreController::savedData().UnlockProduct(fallback->ID());
  StoreController::SetSelectedProductSkinID(type, fallback->ID());
  return true;
}

}  // namespace

StoreController* StoreController::instance = nullptr;

StoreDatabase* StoreController::Database() { return instance != nullptr ? instance->storeDatabase : nullptr; }
bool StoreController::IsInitialized() { return State().isInitialized; }
StoreCallBack& StoreController::OnProductSelected() { return State().onProductSelected; }
StoreSaveData& StoreController::savedData() { return State().savedData; }

int StoreController::CharacterSkinPrice() {
  StoreDatabase* db = Database();
  return db != nullptr ? db->CharacterSkinPrice() : 0;
}

int StoreController::EnvironmentSkinPrice() {
  StoreDatabase* db = Database();
  return db != nullptr ? db->EnvironmentSkinPrice() : 0;
}

int StoreController::GetSelectedProductSkinID(StoreProductType productType) {
  const StoreSaveData& data = savedData();
  return productType == StoreProductType::CharacterSkin ? data.selectedCharacterSkinId : data.selectedEnvironmentSkinId;
}

void StoreController::SetSelectedProductSkinID(StoreProductType productType, int id) {
  StoreSaveData& data = savedData();
  (productType == StoreProductType::CharacterSkin ? data.selectedCharacterSkinId : data.selectedEnvironmentSkinId) = id;
}

StoreProduct* StoreController::GetProduct(int id) {
  StoreDatabase* db = Database();
  if (db == nullptr) return nullptr;
  if (StoreProduct* product = db->FindProduct(id)) return product;
  engine::Log::Error("Product with id: " + std::to_string(id) + " is not found.");
  return db->Products().empty() ? nullptr : db->Products().front().get();
}

StoreProduct* StoreController::GetSelectedProduct(StoreProductType type) {
  return GetProduct(GetSelectedProductSkinID(type));
}

StoreProduct* StoreController::GetDefaultProduct(StoreProductType type) {
  StoreDatabase* db = Database();
  if (db == nullptr) return nullptr;
  StoreProduct* found = nullptr;
  for (const auto& product : db->Products())
    if (product->IsDefault() && product->Type() == type && product->BehaviourType() != BehaviourType::Dummy)
      found = product.get();
  return found;
}

bool StoreController::IsProductUnlocked(int id) { return savedData().IsProductUnlocked(id); }

bool StoreController::IsProductUnlocked(const StoreProduct* product) {
  return product != nullptr && IsProductUnlocked(product->ID());
}

bool StoreController::TryToSelectProduct(StoreProduct* product) {
  if (product == nullptr || !product->IsUnlocked()) return false;
  if (product->ID() == GetSelectedProductSkinID(product->Type())) return false;
  SetSelectedProductSkinID(product->Type(), product->ID());
  OnProductSelected().Invoke(product);
  return true;
}

bool StoreController::TryToSelectProduct(int id) { return TryToSelectProduct(GetProduct(id)); }

void StoreController::UnlockProduct(StoreProduct* product) {
  if (product != nullptr) UnlockProduct(product->ID());
}

void StoreController::UnlockProduct(int productId) {
  savedData().UnlockProduct(productId);
  TryToSelectProduct(productId);
  Save();
}

bool StoreController::TryToBuyProduct(StoreProduct* product) {
  if (product == nullptr || !product->CanBeUnlocked()) return false;
  product->Unlock();
  savedData().UnlockProduct(product->ID());
  TryToSelectProduct(product->ID());
  Save();
  return true;
}

bool StoreController::TryToBuyProduct(int productId) { return TryToBuyProduct(GetProduct(productId)); }

StoreProduct* StoreController::GetRandomLockedProduct() {
  StoreDatabase* db = Database();
  return db != nullptr ? db->GetRandomLockedProduct() : nullptr;
}

StoreProduct* StoreController::GetRandomLockedProduct(StoreProductType type) {
  StoreDatabase* db = Database();
  return db != nullptr ? db->GetRandomLockedProduct(type) : nullptr;
}

bool StoreController::Save() {
  StoreState& state = State();
  if (state.fileUnreadable) return false;
  try {
    Serializer::SerializeToPDP(savedData(), SAVE_FILE_NAME, Serializer::Binary, "");
    state.saveFailed = false;
    return true;
  } catch (const FileAccessError& error) {
    if (!state.saveFailed)
      engine::Log::Error("[Store Module]: StoreData.dat could not be saved: " + std::string(error.what()) +
                         "; tried again every frame");
    state.saveFailed = true;
    return false;
  }
}

void StoreController::Update() {
  // Before the frame's end writes the prefs: a skin won while the disk was full reaches
  // its file no later than the coins or keys it cost reach theirs.
  if (State().saveFailed) Save();
}

void StoreController::LoadSave() {
  StoreSaveData& data = savedData();
  // A file the system refuses to read is told by the serializer and never saved over in
  // this run; the store then goes on with its backup or the defaults.
  data = Serializer::DeserializeFromPDP<StoreSaveData>(SAVE_FILE_NAME, Serializer::Binary, State().fileUnreadable);
  bool repaired = RemoveRepeatedIds(data.unlockedProductsIds);
  if (repaired) engine::Log::Warning("[Store Module]: StoreData.dat listed a product twice; kept once.");
  if (data.unlockedProductsIds.empty()) {
    // All default skins go into one save: a save per skin, killed between two, would
    // leave a file with some of them and a selection of none.
    engine::Log::Info("[Store Module] Default skins initialization.");
    if (StoreDatabase* db = Database())
      for (int id : db->GetDefaultSkinsIDs()) {
        data.UnlockProduct(id);
        TryToSelectProduct(id);
        repaired = true;
      }
  }
  repaired |= RepairSelection(StoreProductType::CharacterSkin);
  repaired |= RepairSelection(StoreProductType::EnvironmentSkin);
  if (repaired) Save();
}

void StoreController::Awake() {
  instance = this;
  if (storeDatabase != nullptr) storeDatabase->Init();
  State().isInitialized = true;
  LoadSave();
  if (SceneLoader::instance != nullptr) sceneChangedToken = SceneLoader::OnSceneChanged().Add([] { Save(); });
}

void StoreController::OnApplicationFocus(bool focused) {
  if (!focused) Save();
}

void StoreController::OnDestroy() {
  Save();
  if (sceneChangedToken != 0 && SceneLoader::instance != nullptr) SceneLoader::OnSceneChanged().Remove(sceneChangedToken);
  if (instance == this) instance = nullptr;
}

}  // namespace Korvane::UI
