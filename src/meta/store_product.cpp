// Special fields of a store product.
#include "meta/store_product.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "game/game_controller.h"

namespace Korvane::UI {

void StoreProduct::SetSpecialFieldValue(std::string_view name, std::string_view value) {
  for (SpecialField& field : specialFields) {
    if (field.name == name) {
      field.value = std::string(value);
      return;
    }
  }
  // New fields go to the end, so the order of the existing ones stays as it was.
  specialFields.push_back({std::string(name), std::string(value)});
}

std::string StoreProduct::GetSpecialFieldValue(std::string_view name, std::string_view defaultValue) const {
  // The first field of that name decides. An empty value there gives the default, even if a later
  // field repeats the name with a value.
  for (const SpecialField& field : specialFields)
    if (field.name == name) return field.value.empty() ? std::string(defaultValue) : field.value;
  return std::string(defaultValue);
}

void ApplySkin(const StoreProduct& product) {
  // A placeholder's id names no skin, so it must not reach the game.
  if (product.BehaviourType() == UI::BehaviourType::Dummy) return;
  if (product.Type() == StoreProductType::CharacterSkin)
    GameController::SetCarSkin(product.ID());
  else
    GameController::SetEnvironmentSkin(product.ID());
}

bool StoreProduct::ConvertSpecialField(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  // errno is cleared first because strtoll sets it on overflow but never resets it. Parsing as
  // long long lets "3000000000" through to the INT_MAX check, which refuses it. "12px" fails
  // because the parse stops before the end.
  const long long n = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX) return false;
  out = static_cast<int>(n);
  return true;
}

bool StoreProduct::ConvertSpecialField(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const float f = std::strtof(text.c_str(), &end);
  // Refuses "nan" and "inf" as well as "1e50", which overflows a float to infinity.
  if (*end != '\0' || !std::isfinite(f)) return false;
  out = f;
  return true;
}

bool StoreProduct::ConvertSpecialField(const std::string& text, bool& out) {
  std::string lower;
  // Lowers ASCII letters by hand, so the result does not depend on the locale.
  for (char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower != "true" && lower != "false") return false;
  out = lower == "true";
  return true;
}

}  // namespace Korvane::UI
