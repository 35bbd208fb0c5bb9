// Engine-internal: the dense lists modules keep of registered components, in enable
// order. Each component keeps its index in the list (its slot, -1 while not listed), so
// it leaves without a search and the order of the others is kept.
#pragma once

#include <cstddef>
#include <vector>

namespace engine::detail {

// Appends `entry` unless already listed; false if it was.
template <class Entry>
bool AppendSlot(std::vector<Entry>& list, Entry entry, int& slot) {
  if (slot >= 0) return false;
  slot = static_cast<int>(list.size());
  list.push_back(entry);
  return true;
}

// Removes the entry at `slot` and renumbers the ones after it (slotOf(entry) gives their
// slot field); false if it was not listed.
template <class Entry, class SlotOf>
bool EraseSlot(std::vector<Entry>& list, int& slot, SlotOf slotOf) {
  if (slot < 0) return false;
  list.erase(list.begin() + slot);
  for (std::size_t i = static_cast<std::size_t>(slot); i < list.size(); ++i) slotOf(list[i]) = static_cast<int>(i);
  slot = -1;
  return true;
}

}  // namespace engine::detail
