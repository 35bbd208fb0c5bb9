// The store's enumerations: the kind of a product, whether it is real or a placeholder
// tile, and the page its tile sits on; with their names as the data assets and the
// driver spell them.
#pragma once

#include <optional>
#include <string_view>

namespace Korvane::UI {

enum class StoreProductType : int { CharacterSkin = 0, EnvironmentSkin = 1 };
// Default: a real product. Dummy: a placeholder tile that can never be unlocked.
enum class BehaviourType : int { Default = 0, Dummy = 1 };
enum class StorePageName : int { Page1 = 0, Page2 = 1 };

inline constexpr int kStoreProductTypeCount = 2;
inline constexpr int kStorePageCount = 2;

const char* ToString(StoreProductType type);
const char* ToString(BehaviourType type);
const char* ToString(StorePageName page);
// The value named `name` ("CharacterSkin", "Dummy", "Page2"); nothing for another text.
std::optional<StoreProductType> StoreProductTypeFromName(std::string_view name);
std::optional<BehaviourType> BehaviourTypeFromName(std::string_view name);
std::optional<StorePageName> StorePageNameFromName(std::string_view name);

}  // namespace Korvane::UI
