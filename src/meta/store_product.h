// StoreProduct: one entry of the store catalogue (a car skin, an environment skin or a
// placeholder tile), with the pictures and colour the store screen shows for it and the
// template the skin instantiates. Subclasses decide whether it can be unlocked and what
// unlocking does to the game.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "meta/store_product_type.h"
#include "platform/math.h"

namespace Korvane::UI {

class StoreProduct {
 public:
  struct SpecialField {
    std::string name;
    std::string value;
  };

  virtual ~StoreProduct() = default;

  // Fields, in the order of the catalogue asset. Sprites are registered sprite names
  // (engine Sprites), skinPrefab a template name (engine Templates).
  int id = 0;
  std::string productName;
  std::string unlockedIcon;
  std::string lockedIcon;
  std::string previewSprite;
  std::string skinPrefab;
  engine::Color storeBackgroundColor = engine::Color::White();
  StorePageName page = StorePageName::Page1;
  StoreProductType type = StoreProductType::CharacterSkin;
  UI::BehaviourType behaviourType = UI::BehaviourType::Default;
  bool isDefault = false;
  std::vector<SpecialField> specialFields;

  int ID() const { return id; }
  const std::string& ProductName() const { return productName; }
  const std::string& UnlockedIcon() const { return unlockedIcon; }
  const std::string& LockedIcon() const { return lockedIcon; }
  const std::string& PreviewSprite() const { return previewSprite; }
  const std::string& SkinPrefab() const { return skinPrefab; }
  const engine::Color& StoreBackgroundColor() const { return storeBackgroundColor; }
  StorePageName Page() const { return page; }
  StoreProductType Type() const { return type; }
  void SetType(StoreProductType value) { type = value; }
  UI::BehaviourType BehaviourType() const { return behaviourType; }
  void SetBehaviourType(UI::BehaviourType value) { behaviourType = value; }
  bool IsDefault() const { return isDefault; }

  // The catalogue class name this product is written under in the asset.
  virtual const char* ClassName() const = 0;
  virtual void Init() {}
  virtual bool IsAvailable() const { return true; }
  virtual bool IsUnlocked() const { return false; }
  virtual bool CanBeUnlocked() const { return false; }
  // Applies the product to the game (a skin change); the store state is the caller's.
  virtual void Unlock() {}

  // Replaces the first field of that name, or appends one.
  void SetSpecialFieldValue(std::string_view name, std::string_view value);
  // The value, or `defaultValue` when the name is missing or its value is empty.
  std::string GetSpecialFieldValue(std::string_view name, std::string_view defaultValue = {}) const;
  // The value converted to int, float or bool ("True"/"False", any case); the default
  // also when the text does not convert.
  template <class T>
    requires std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool>
  T GetSpecialFieldValue(std::string_view name, T defaultValue) const {
    T value{};
    return ConvertSpecialField(GetSpecialFieldValue(name), value) ? value : defaultValue;
  }

 private:
  static bool ConvertSpecialField(const std::string& text, int& out);
  static bool ConvertSpecialField(const std::string& text, float& out);
  static bool ConvertSpecialField(const std::string& text, bool& out);
};

// Applies a real skin to the game at once: GameController::SetCarSkin(id) for a car skin,
// SetEnvironmentSkin(id) for an environment skin; placeholders do nothing.
void ApplySkin(const StoreProduct& product);

}  // namespace Korvane::UI
