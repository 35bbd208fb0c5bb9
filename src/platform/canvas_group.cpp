// Combining canvas groups down the hierarchy.
#include "platform/canvas_group.h"

namespace engine {

// Folds group settings from the topmost object down: StateOf recurses to the root first, and
// Combine applies each object's enabled groups as the calls return.
CanvasGroup::State CanvasGroup::Combine(const State& inherited, const GameObject* object) {
  State state = inherited;
  for (const auto& component : object->components()) {
    const CanvasGroup* group = component->As<CanvasGroup>();
    if (group == nullptr || !group->isActiveAndEnabled()) continue;
    // Resetting before this group's own values apply keeps them: inherited alpha 0.5 and own 0.8
    // give 0.8, not 0.4.
    if (group->ignoreParentGroups_) state = State{};
    state.alpha *= group->alpha_;
    state.interactable = state.interactable && group->interactable_;
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts_;
  }
  return state;
}

CanvasGroup::State CanvasGroup::StateOf(const GameObject* object) {
  if (object == nullptr) return {};
  const Transform* parent = object->transform()->parent();
  return Combine(parent != nullptr ? StateOf(parent->gameObject()) : State{}, object);
}

}  // namespace engine
