// Colour groups: registration by tag and random recolouring from the palettes.
#include "presentation/color_controller.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/random.h"
#include "presentation/color_entity.h"

ColorController* ColorController::instance = nullptr;

void ColorController::Awake() { instance = this; }

void ColorController::OnDestroy() {
  // A newer controller may hold the pointer by now and must keep it.
  if (instance == this) instance = nullptr;
}

void ColorController::SetGroups(std::vector<ColorGroup> newGroups) {
  std::vector<ColorEntity*> registered;
  // AddEntity files into the current controller's database, so only that controller may collect
  // its entities and register them again. They are copied out before the clear below.
  if (instance == this)
    for (const auto& [group, entities] : database) registered.insert(registered.end(), entities.begin(), entities.end());
  database.clear();  // its keys point into the groups replaced here
  groups = std::move(newGroups);
  // Each entity is looked up by tag among the new groups; one whose tag is missing there drops out
  // of the registry.
  for (ColorEntity* entity : registered) AddEntity(entity);
}

const ColorController::ColorGroup* ColorController::FindGroupByTag(const std::string& tag) const {
  const ColorGroup* found = nullptr;
  // The loop runs on after a match so that a later group with the same tag wins.
  for (const ColorGroup& group : groups)
    if (group.tag == tag) found = &group;
  return found;
}

void ColorController::AddEntity(ColorEntity* entity) {
  if (instance == nullptr || entity == nullptr) return;
  const ColorGroup* group = instance->FindGroupByTag(entity->colorTag);
  if (group == nullptr) return;
  std::vector<ColorEntity*>& entities = instance->database[group];
  if (std::find(entities.begin(), entities.end(), entity) == entities.end()) entities.push_back(entity);
}

void ColorController::RemoveEntity(ColorEntity* entity) {
  if (instance == nullptr || entity == nullptr) return;
  // Found by the tag as it is now, so colorTag must not change while the entity is registered, or
  // its entry stays under the old group.
  const ColorGroup* group = instance->FindGroupByTag(entity->colorTag);
  if (group == nullptr) return;
  const auto it = instance->database.find(group);
  if (it == instance->database.end()) return;
  std::vector<ColorEntity*>& entities = it->second;
  entities.erase(std::remove(entities.begin(), entities.end(), entity), entities.end());
}

void ColorController::ResetColors(const std::vector<std::string>& groupTags) {
  for (const std::string& tag : groupTags) {
    const ColorGroup* group = FindGroupByTag(tag);
    if (group == nullptr) continue;
    const auto it = database.find(group);
    if (it == database.end() || it->second.empty()) continue;
    ResetColors(*group, it->second);
  }
}

void ColorController::ResetColors(const ColorGroup& group, const std::vector<ColorEntity*>& entities) {
  if (group.colors.empty()) {
    engine::Log::Warning("[ColorController]: colour group \"" + group.tag +
                         "\" has no colours; its objects keep their colours");
    return;
  }
  // Used as the upper bound of the draw, which must be exclusive for the index to stay inside the
  // palette.
  const int count = static_cast<int>(group.colors.size());
  switch (group.strategy) {
    case ColorStrategy::RealRandom:
      for (ColorEntity* entity : entities)
        entity->SetColor(group.colors[static_cast<std::size_t>(engine::Random::Range(0, count))]);
      break;
    case ColorStrategy::RandomNoRepetitions: {
      // A working copy is used up, so the group's own palette stays whole.
      std::vector<engine::Color> left = group.CloneColors();
      for (ColorEntity* entity : entities) {
        const auto index = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(left.size())));
        const engine::Color color = left[index];
        // Removes one equal colour, so a colour listed twice can come up twice per round.
        left.erase(std::find(left.begin(), left.end(), color));
        // Refilled at once, so the next draw never meets an empty list. With three colours and
        // five entities, the first three all differ and the last two differ from each other.
        if (left.empty()) left = group.CloneColors();
        entity->SetColor(color);
      }
      break;
    }
    default:
      break;
  }
}
