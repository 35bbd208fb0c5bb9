// One distinct address per type, compared where type_info equality would be too slow
// (with separate type_info copies it compares mangled names character by character).
#pragma once

namespace engine::detail {

template <class T>
inline constexpr char kTypeKey = 0;

template <class T>
constexpr const void* TypeKey() {
  return &kTypeKey<T>;
}

}  // namespace engine::detail
