// BoardTemplates: the templates of what stands on the board: one per car kind and car
// skin, one per obstacle kind and environment skin (under the names the level database
// gives), the key ("Key") and the reward coin ("Coin").
#pragma once

#include <memory>

#include "level/level_database.h"

class BoardTemplates {
 public:
  static constexpr const char* KEY_TEMPLATE = "Key";
  static constexpr const char* COIN_TEMPLATE = "Coin";

  // Cars lie a little inside their cells, so neighbours never touch (cells in world units).
  static constexpr float kColliderInset = 0.1f;

  // The templates keep the database alive: they read its kinds.
  static void Register(const std::shared_ptr<const LevelDatabase>& database);
};
