// The rules every level must keep: a board the grid holds, at least one car, kinds
// present, authored angles, every footprint inside the board, no two footprints on one
// cell (cars, obstacles), and the key on a free cell of the board.
#pragma once

#include <string>
#include <vector>

#include "framework/data/json_position.h"

struct Level;

struct LevelProblem {
  Korvane::JsonPath where;  // relative to the level, e.g. movableObjects[2].angle
  std::string message;
};

std::vector<LevelProblem> ValidateLevel(const Level& level);
