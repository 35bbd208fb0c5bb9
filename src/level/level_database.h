// The level database: every level in play order and every car and obstacle kind (the
// index of a kind names its pool). Read-only once loaded (level/level_database_loader.h).
// Levels point at kinds by address, so the database moves but never copies.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "level/level.h"
#include "level/movable_object.h"
#include "level/obstacle.h"

class LevelDatabase {
 public:
  LevelDatabase() = default;
  LevelDatabase(const LevelDatabase&) = delete;
  LevelDatabase& operator=(const LevelDatabase&) = delete;
  LevelDatabase(LevelDatabase&&) = default;
  LevelDatabase& operator=(LevelDatabase&&) = default;

  int LevelsCount() const { return static_cast<int>(levels.size()); }
  int ObstaclesCount() const { return static_cast<int>(obstacles.size()); }
  int MovableObjectsCount() const { return static_cast<int>(movableObjects.size()); }
  // The element at `index`, or null when `index` is negative or not below the count.
  const Level* GetLevel(int index) const { return At(levels, index); }
  const Obstacle* GetObstacle(int index) const { return At(obstacles, index); }
  const MovableObject* GetMovableObject(int index) const { return At(movableObjects, index); }

  // Lookups by stable name (null when absent): the tutorial database and tests refer to
  // levels by name; levels refer to kinds by name in the file.
  const Level* FindLevel(const std::string& name) const;
  int IndexOfLevel(const std::string& name) const;  // -1 when absent
  const MovableObject* FindMovableObject(const std::string& name) const;
  const Obstacle* FindObstacle(const std::string& name) const;
  // Pool number of a kind (its index), -1 for a kind of another database.
  int IndexOf(const MovableObject* kind) const;
  int IndexOf(const Obstacle* kind) const;

  // Skin ids every kind has a template for: car skins 0 .. CarSkinsCount() - 1 and
  // environment skins 9 .. 9 + EnvironmentSkinsCount() - 1 (0 without kinds).
  int CarSkinsCount() const;
  int EnvironmentSkinsCount() const;

  // Kinds are held by pointer so that their addresses survive moves of the database.
  std::vector<Level> levels;
  std::vector<std::unique_ptr<Obstacle>> obstacles;
  std::vector<std::unique_ptr<MovableObject>> movableObjects;
  // Images of the level editor's grid preview; the game never reads them.
  std::string placeholderTexture, greenTexture, redTexture, itemBackgroundTexture, keyTexture;

 private:
  template <class T>
  static const T* At(const std::vector<T>& v, int index) {
    return index >= 0 && index < static_cast<int>(v.size()) ? &v[static_cast<std::size_t>(index)] : nullptr;
  }
  template <class T>
  static const T* At(const std::vector<std::unique_ptr<T>>& v, int index) {
    return index >= 0 && index < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(index)].get() : nullptr;
  }
};
