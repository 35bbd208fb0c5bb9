// What car kinds and obstacle kinds share: a stable name, a footprint and one template
// name per skin (templates are the engine's named builders, platform/templates.h).
#pragma once

#include <string>
#include <vector>

#include "level/editor_texture.h"
#include "platform/math.h"

struct LevelObjectKind {
  std::string name;                  // stable id the levels refer to, e.g. "car_1x2"
  engine::Vector2Int size{1, 1};     // footprint in cells before rotation: x = width, y = length
  std::vector<std::string> prefabs;  // template name per skin, see the kind's own accessor
  EditorTexture editorTexture;

  int SkinsCount() const { return static_cast<int>(prefabs.size()); }
  engine::Vector2Int Size() const { return size; }
  // The template name at `index`, or null when there is none (no object).
  const std::string* GetPrefab(int index) const {
    return index >= 0 && index < SkinsCount() ? &prefabs[static_cast<std::size_t>(index)] : nullptr;
  }
};
