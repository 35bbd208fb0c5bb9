// A group setting over a UI subtree: alpha, whether its controls take input, and
// whether it is hit by pointers at all. Groups multiply down the hierarchy until a
// group that ignores its parents.
#pragma once

#include "platform/game_object.h"

namespace engine {

class CanvasGroup final : public Behaviour {
 public:
  // Multiplies the alpha of everything drawn below it (0..1).
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  // false: buttons and other controls below it do not react (they are still hit).
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // false: pointers pass through everything below it to what lies behind.
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  // Start afresh here instead of combining with the groups above.
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

  struct State {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // The state that holds on `object`: every enabled group on it and above it.
  static State StateOf(const GameObject* object);
  // `inherited` combined with the enabled groups on `object` itself.
  static State Combine(const State& inherited, const GameObject* object);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
