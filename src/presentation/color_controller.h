// ColorController: the scene's colour groups (a tag, a palette and a drawing strategy)
// and the registry of the ColorEntity objects of each group, recoloured at random on
// request (the environment asks for "buildings" each time it is set up).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"

class ColorEntity;

class ColorController final : public engine::Behaviour {
 public:
  enum class ColorStrategy {
    RealRandom = 0,           // every entity draws from the whole palette
    RandomNoRepetitions = 1,  // draws without replacement, refilled when used up
  };

  struct ColorGroup {
    std::string tag;
    std::vector<engine::Color> colors;
    ColorStrategy strategy = ColorStrategy::RealRandom;

    const std::string& Tag() const { return tag; }
    const std::vector<engine::Color>& Colors() const { return colors; }
    ColorStrategy Strategy() const { return strategy; }
    // A new list with the palette's colours in order.
    std::vector<engine::Color> CloneColors() const { return colors; }
  };

  // The controller created last; null once it is destroyed. Entities register with it.
  static ColorController* instance;

  // Set by the scene builder before Awake (the editor's list).
  std::vector<ColorGroup> groups;
  // Registered entities of each group, in registration order. Keys point into `groups`,
  // so change the groups through SetGroups once it is awake.
  std::map<const ColorGroup*, std::vector<ColorEntity*>> database;
  const std::vector<ColorGroup>& Groups() const { return groups; }
  // Replaces the groups (another environment's palettes) and registers every entity
  // registered so far again, under the new group of its tag.
  void SetGroups(std::vector<ColorGroup> newGroups);

  // Registration by the entities themselves; nothing happens without a controller or
  // without a group of the entity's tag. An entity is listed once however often it adds.
  static void AddEntity(ColorEntity* entity);
  static void RemoveEntity(ColorEntity* entity);

  // The last group in `groups` whose tag equals `tag` exactly; null when none does.
  const ColorGroup* FindGroupByTag(const std::string& tag) const;

  // Recolours the registered entities of each named group, in order; unknown tags and
  // groups with nothing registered are skipped.
  void ResetColors(const std::vector<std::string>& groupTags);
  // Recolours `entities` from the group's palette by its strategy. An empty palette
  // gives no colour: logged, and the entities keep theirs.
  void ResetColors(const ColorGroup& group, const std::vector<ColorEntity*>& entities);

  void Awake() override;
  void OnDestroy() override;
};
