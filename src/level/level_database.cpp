// Name and index lookups of the level database.
#include "level/level_database.h"

#include <algorithm>

namespace {

// Looks up levels and kinds by scanning the database's vectors from the front, so the first match
// wins. Names are compared as text but kinds by address, so an equal kind of another database is
// not found. The public methods hand their own vector to the shared templates.
template <class T>
const T* FindByName(const std::vector<std::unique_ptr<T>>& kinds, const std::string& name) {
  for (const auto& k : kinds) {
    if (k->name == name) return k.get();
  }
  return nullptr;
}

template <class T>
int IndexOfKind(const std::vector<std::unique_ptr<T>>& kinds, const T* kind) {
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i].get() == kind) return static_cast<int>(i);
  }
  return -1;
}

template <class T>
int MinSkins(const std::vector<std::unique_ptr<T>>& kinds) {
  // Also guards front(), which needs an element.
  if (kinds.empty()) return 0;
  int n = kinds.front()->SkinsCount();
  // The smallest count, as a skin must exist for every kind: 4, 3 and 5 skins give 3.
  for (const auto& k : kinds) n = std::min(n, k->SkinsCount());
  return n;
}

}  // namespace

// An unknown name passes -1 to GetLevel, which returns null for it.
const Level* LevelDatabase::FindLevel(const std::string& name) const { return GetLevel(IndexOfLevel(name)); }

int LevelDatabase::IndexOfLevel(const std::string& name) const {
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const MovableObject* LevelDatabase::FindMovableObject(const std::string& name) const {
  return FindByName(movableObjects, name);
}
const Obstacle* LevelDatabase::FindObstacle(const std::string& name) const { return FindByName(obstacles, name); }
int LevelDatabase::IndexOf(const MovableObject* kind) const { return IndexOfKind(movableObjects, kind); }
int LevelDatabase::IndexOf(const Obstacle* kind) const { return IndexOfKind(obstacles, kind); }
int LevelDatabase::CarSkinsCount() const { return MinSkins(movableObjects); }
int LevelDatabase::EnvironmentSkinsCount() const { return MinSkins(obstacles); }
