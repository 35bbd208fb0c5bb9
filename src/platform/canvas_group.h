// A group setting over a UI subtree: alpha, whether its controls take input, and
// whether it is hit by pointers at all. Groups multiply down the hierarchy until a
// group that ignores its parents.
#pragma once

#include "platform/game_object.h"

namespace engine {

class CanvasGroup final : public Behaviour {
 public:
  // Multiplies the alpha of everything drawn below it (0..1).
  float alpha = 1.0f;
  // false: buttons and other controls below it do not react (they are still hit).
  bool interactable = true;
  // false: pointers pass through everything below it to what lies behind.
  bool blocksRaycasts = true;
  // Start afresh here instead of combining with the groups above.
  bool ignoreParentGroups = false;

  struct State {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // The state that holds on `object`: every enabled group on it and above it.
  static State StateOf(const GameObject* object);
  // `inherited` combined with the enabled groups on `object` itself.
  static State Combine(const State& inherited, const GameObject* object);
};

}  // namespace engine
