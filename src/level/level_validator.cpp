// Checks of one level's records against the board rules.
#include "level/level_validator.h"

#include "level/board_grid.h"
#include "level/level.h"
#include "level/placement.h"

namespace {

std::string CellText(engine::Vector2Int c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

// A problem of a top-level field: its path is one named step, with index -1 because no list
// element is meant.
LevelProblem Problem(const char* field, std::string message) {
  LevelProblem p;
  p.where.push_back(Korvane::JsonStep{field, -1});
  p.message = std::move(message);
  return p;
}

struct Footprint {
  Korvane::JsonPath where;
  std::string what;  // "car 2 (car_1x3)"
  CellRect cells;
};

}  // namespace

std::vector<LevelProblem> ValidateLevel(const Level& level) {
  std::vector<LevelProblem> problems;
  const engine::Vector2Int size = level.size;
  if (size.x < 1 || size.y < 1 || size.x > BoardGrid::kMaxSide || size.y > BoardGrid::kMaxSide) {
    problems.push_back(Problem("size", "board " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                                           " is not 1 to " + std::to_string(BoardGrid::kMaxSide) + " cells per side"));
    // The checks below measure against the board's size, so nothing more is reported once that is
    // out of range.
    return problems;
  }
  if (level.movableObjects.empty()) problems.push_back(Problem("movableObjects", "the level has no car"));
  if (level.MovableObjectsCount() > BoardGrid::kMaxCars) {
    problems.push_back(Problem("movableObjects", "more than " + std::to_string(BoardGrid::kMaxCars) + " cars"));
  }

  std::vector<Footprint> placed;
  // Checks one object and reports at most one problem for it. The order matters: the kind gives
  // the size, and the footprint is worked out only from an authored angle. An object that fails is
  // not added to `placed`, so later ones are not compared with it.
  auto check = [&](const char* list, int i, const LevelObjectKind* kind, engine::Vector2Int position, int angle,
                   const char* noun) {
    // Two steps lead to the record: the named list, then the element in it, as in
    // movableObjects[2].
    Korvane::JsonPath where{Korvane::JsonStep{list, -1}, Korvane::JsonStep{"", i}};
    const std::string what = std::string(noun) + " " + std::to_string(i) + (kind ? " (" + kind->name + ")" : "");
    if (kind == nullptr) {
      problems.push_back({where, what + " has no kind"});
      return;
    }
    if (!IsAuthoredAngle(angle)) {
      Korvane::JsonPath at = where;
      at.push_back({"angle"});
      problems.push_back({at, what + ": angle " + std::to_string(angle) +
                                  " is not an authored angle (0, 90, 180, 270 or their negatives)"});
      return;
    }
    const CellRect cells = FootprintCells(position, kind->size, angle);
    if (!cells.InsideBoard(size)) {
      Korvane::JsonPath at = where;
      at.push_back({"position"});
      problems.push_back({at, what + " at " + CellText(position) + " angle " + std::to_string(angle) +
                                  " reaches outside the " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                                  " board"});
      return;
    }
    // Stops at the first overlap. With cars 0, 1 and 2 on the same cell, car 0 is placed, and cars
    // 1 and 2 are each reported as overlapping car 0.
    for (const Footprint& other : placed) {
      if (other.cells.Overlaps(cells)) {
        problems.push_back({where, what + " at " + CellText(position) + " overlaps " + other.what});
        return;
      }
    }
    placed.push_back({where, what, cells});
  };
  // Obstacles go first, so a car standing on one is reported at the car's record, not the
  // obstacle's.
  for (int i = 0; i < level.ObstaclesCount(); ++i) {
    const ObstacleData& d = level.obstacles[static_cast<std::size_t>(i)];
    check("obstacles", i, d.kind, d.position, d.angle, "obstacle");
  }
  for (int i = 0; i < level.MovableObjectsCount(); ++i) {
    const MovableObjectData& d = level.movableObjects[static_cast<std::size_t>(i)];
    check("movableObjects", i, d.kind, d.position, d.angle, "car");
  }
  if (level.containsKey) {
    const CellRect board{0, 0, size.x, size.y};
    if (!board.Contains(level.keyPosition)) {
      problems.push_back(Problem("keyPosition", "key " + CellText(level.keyPosition) + " is outside the board"));
    } else {
      // Only objects that passed their checks count here. Their footprints don't overlap, so at
      // most one can cover the key and the loop may stop there.
      for (const Footprint& f : placed) {
        if (f.cells.Contains(level.keyPosition)) {
          problems.push_back(Problem("keyPosition", "key " + CellText(level.keyPosition) + " is under " + f.what));
          break;
        }
      }
    }
  }
  return problems;
}
