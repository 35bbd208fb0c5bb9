// Store tests: a tween runner first (as the bootstrap makes it), a small catalogue made
// in code, and the store controller built over it as the scene builds it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/save/serializer.h"
#include "framework/tween/tween_fixture.h"
#include "meta/store_controller.h"
#include "platform/app.h"
#include "platform/files.h"

namespace Korvane::UI::testing {

// A skin that counts how often it was applied to the game.
class TestSkin final : public StoreProduct {
 public:
  int applied = 0;
  const char* ClassName() const override { return "TestSkin"; }
  bool IsUnlocked() const override { return StoreController::IsProductUnlocked(id); }
  bool CanBeUnlocked() const override { return true; }
  void Unlock() override { ++applied; }
};

class StoreTest : public Korvane::testing::TweenTest {
 protected:
  StoreDatabase db;
  StoreController* controller = nullptr;

  // Appends a product of class T to the catalogue.
  template <class T = TestSkin>
  T* Add(int id, StoreProductType type, bool isDefault = false, StorePageName page = StorePageName::Page1) {
    auto product = std::make_unique<T>();
    product->id = id;
    product->productName = "Skin " + std::to_string(id);
    product->type = type;
    product->isDefault = isDefault;
    product->page = page;
    T* raw = product.get();
    db.products.push_back(std::move(product));
    return raw;
  }
  TestSkin* Car(int id, bool isDefault = false, StorePageName page = StorePageName::Page1) {
    return Add(id, StoreProductType::CharacterSkin, isDefault, page);
  }
  TestSkin* Env(int id, bool isDefault = false, StorePageName page = StorePageName::Page1) {
    return Add(id, StoreProductType::EnvironmentSkin, isDefault, page);
  }

  void StartStore() {
    engine::ConstructionScope scope;
    controller = engine::GameObject::Create("StoreController")->AddComponent<StoreController>();
    controller->storeDatabase = &db;
  }

  // Ends the run as a quitting app does (the controller saves on its way out) and
  // starts a new one on the same data directory.
  void Relaunch() {
    app.reset();
    engine::AppConfig config;
    config.dataPath = dataDir;
    app = std::make_unique<engine::App>(config);
    host = engine::GameObject::Create("Bootstrap");
    runner = Tween::Create(host);
    StartStore();
  }

  std::string SavePath() const { return engine::Files::Join(dataDir, StoreController::SAVE_FILE_NAME); }

  // What the file holds now.
  StoreSaveData OnDisk() const {
    return Serializer::DeserializeFromPDP<StoreSaveData>(StoreController::SAVE_FILE_NAME, Serializer::Binary, "", false);
  }

  std::vector<int> Unlocked() const {
    const auto& ids = StoreController::savedData().unlockedProductsIds;
    return {ids.begin(), ids.end()};
  }
};

}  // namespace Korvane::UI::testing
