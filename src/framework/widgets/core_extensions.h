// CoreExtensions: the small vector, colour and collection helpers the game uses.
#pragma once


#include "platform/log.h"
#include "platform/math.h"
#include "platform/random.h"

namespace Korvane::CoreExtensions {

// Copies with one component replaced.
inline engine::Vector3 SetX(engine::Vector3 v, float x) {
  v.x = x;
  return v;
}
inline engine::Vector3 SetY(engine::Vector3 v, float y) {
  v.y = y;
  return v;
}
inline engine::Vector2 SetX(engine::Vector2 v, float x) {
  v.x = x;
  return v;
}
inline engine::Vector2 SetY(engine::Vector2 v, float y) {
  v.y = y;
  return v;
}

// A copy with alpha `a` (0..1), or `a` / 255 for a whole-number alpha.
inline engine::Color SetAlpha(engine::Color c, float a) {
  c.a = a;
  return c;
}
inline engine::Color SetAlpha(engine::Color c, int a) { return SetAlpha(c, static_cast<float>(a) / 255.0f); }

// (v, v, v)
inline engine::Vector3 ToVector3(float v) { return engine::Vector3(v); }

// True for a missing or empty collection.
template <class Collection>
bool IsNullOrEmpty(const Collection* items) {
  return items == nullptr || items->empty();
}
template <class Collection>
bool IsNullOrEmpty(const Collection& items) {
  return items.empty();
}

// The element at a uniformly random index (engine Random, [0, count)). An empty
// collection is logged and gives a value-initialised item instead of failing.
template <class Collection>
auto GetRandomItem(const Collection& items) -> typename Collection::value_type {
  if (items.empty()) {
    engine::Log::Error("[CoreExtensions]: GetRandomItem on an empty collection; using a default item");
    return typename Collection::value_type{};
  }
  const int index = engine::Random::Range(0, static_cast<int>(items.size()));
  return items[static_cast<std::size_t>(index)];
}

}  // namespace Korvane::CoreExtensions
