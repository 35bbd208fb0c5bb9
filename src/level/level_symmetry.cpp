// Canonical keys of levels under the board's symmetries.
#include "level/level_symmetry.h"

#include <algorithm>
#include <vector>

#include "level/level.h"
#include "level/placement.h"

namespace {

// One of the eight symmetries of a rectangle: optional transpose, then mirrors.
struct Symmetry {
  bool transpose, mirrorX, mirrorY;
};

// Works on its own copies of the rectangle and board size. The transpose comes first and swaps the
// size too, so that the mirrors below measure against the sides of the turned board.
CellRect Transform(CellRect r, engine::Vector2Int size, const Symmetry& s) {
  if (s.transpose) {
    std::swap(r.x, r.y);
    std::swap(r.width, r.height);
    std::swap(size.x, size.y);
  }
  // The mirrored rectangle starts where its far edge was, hence the width is subtracted as well:
  // on a side of 6, x 1 with width 2 becomes 6 - 1 - 2 = 3.
  if (s.mirrorX) r.x = size.x - r.x - r.width;
  if (s.mirrorY) r.y = size.y - r.y - r.height;
  return r;
}

std::string Entry(const std::string& kind, const CellRect& r, bool alongX) {
  return kind + ":" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
         std::to_string(r.height) + (alongX ? "x" : "z");
}

}  // namespace

std::string CanonicalKey(const Level& level) {
  std::string best;
  const bool square = level.size.x == level.size.y;
  // A transpose would swap the sides of an oblong board, so only square ones try all eight
  // variants; others try the four mirrors.
  for (int t = 0; t < (square ? 2 : 1); ++t) {
    for (int m = 0; m < 4; ++m) {
      const Symmetry s{t == 1, (m & 1) != 0, (m & 2) != 0};
      std::vector<std::string> entries;
      for (const MovableObjectData& d : level.movableObjects) {
        const CellRect r = Transform(FootprintCells(d.position, d.kind->size, d.angle), level.size, s);
        // Transposing swaps the axes, so the driving axis flips with it; mirrors leave it alone.
        entries.push_back("c" + Entry(d.kind->name, r, DrivesAlongX(d.angle) != s.transpose));
      }
      for (const ObstacleData& d : level.obstacles) {
        const CellRect r = Transform(FootprintCells(d.position, d.kind->size, d.angle), level.size, s);
        entries.push_back("o" + Entry(d.kind->name, r, false));
      }
      if (level.containsKey) {
        entries.push_back("k" + Entry("", Transform({level.keyPosition.x, level.keyPosition.y, 1, 1}, level.size, s),
                                      false));
      }
      // Sorting makes the key independent of the order in which the level lists its objects.
      std::sort(entries.begin(), entries.end());
      std::string key = std::to_string(level.size.x) + "x" + std::to_string(level.size.y);
      for (const std::string& e : entries) key += ";" + e;
      // The least text of all variants is kept, so it doesn't matter which variant the level was
      // stored as.
      if (best.empty() || key < best) best = key;
    }
  }
  return best;
}
