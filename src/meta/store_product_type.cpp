// Names of the store's enumeration values.
#include "meta/store_product_type.h"

namespace Korvane::UI {

namespace {

template <class E, int N>
std::optional<E> FromName(std::string_view name, const char* const (&names)[N]) {
  // The position in the table is the enumerator's value: "EnvironmentSkin" matches at i = 1 and
  // becomes static_cast<E>(1). The comparison is exact, case included.
  for (int i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<E>(i);
  return std::nullopt;
}

// These tables must follow the order of the enumerators, whose values start at 0 without gaps. A
// new enumerator needs its name at the same position here.
constexpr const char* kTypeNames[] = {"CharacterSkin", "EnvironmentSkin"};
constexpr const char* kBehaviourNames[] = {"Default", "Dummy"};
constexpr const char* kPageNames[] = {"Page1", "Page2"};

template <int N>
const char* NameOf(int value, const char* const (&names)[N]) {
  // A value outside the table, such as -1 or 2, gives "?" instead of reading past the array. No
  // table holds "?", so it does not convert back.
  return value >= 0 && value < N ? names[value] : "?";
}

}  // namespace

const char* ToString(StoreProductType type) { return NameOf(static_cast<int>(type), kTypeNames); }
const char* ToString(BehaviourType type) { return NameOf(static_cast<int>(type), kBehaviourNames); }
const char* ToString(StorePageName page) { return NameOf(static_cast<int>(page), kPageNames); }

std::optional<StoreProductType> StoreProductTypeFromName(std::string_view name) {
  return FromName<StoreProductType>(name, kTypeNames);
}
std::optional<BehaviourType> BehaviourTypeFromName(std::string_view name) {
  return FromName<BehaviourType>(name, kBehaviourNames);
}
std::optional<StorePageName> StorePageNameFromName(std::string_view name) {
  return FromName<StorePageName>(name, kPageNames);
}

}  // namespace Korvane::UI
