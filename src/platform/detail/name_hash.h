// Engine-internal: the stable 32-bit hash (FNV-1a) behind material property ids and
// animator parameter hashes. The same name gives the same id in every run and on
// every target, and no table has to be shared or kept.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine::detail {

constexpr int HashName(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return static_cast<int>(hash);
}

}  // namespace engine::detail
