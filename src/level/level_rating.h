// How hard a level is, measured on its optimal solution: the swipes it needs, the swipes
// beyond one per car (a car moved aside first), how many cars stand blocked at each step
// (the player has to find the few that can go), and the search effort. The estimate
//   difficulty = par + 3 x extra swipes + 1.5 x mean blocked cars + log10(states searched)
// orders levels for the difficulty curve (docs/levels.md).
#pragma once

#include <cstddef>

#include "level/board_grid.h"
#include "level/level_solver.h"

struct LevelRating {
  bool solved = false;
  int par = 0;
  int cars = 0;
  int extraSwipes = 0;        // par - cars
  double meanFreeCars = 0;    // cars that can leave in one swipe, averaged over the steps
  double meanBlockedCars = 0; // cars still on the board that cannot, averaged likewise
  bool collectsKey = false;   // the solution drives over the key
  std::size_t states = 0;     // states searched
  double difficulty = 0;
};

LevelRating RateLevel(const BoardGrid& grid, const SolverResult& solution);

// Whether a player can take the level's key on the way: the fewest swipes of a solution
// on which some car drives over the key's cell, against the level's par.
struct KeyReach {
  enum class Status {
    NoKey,        // the level holds no key
    OnOptimal,    // an optimal solution takes it
    OutOfTheWay,  // only longer solutions do: the player must go out of the way for it
    Never,        // no solution drives over it
    GaveUp,       // a search gave up
  };
  Status status = Status::NoKey;
  int swipes = 0;  // the fewest swipes of a solution that takes the key (OnOptimal, OutOfTheWay)
};

// `optimal`: the plain search's result for the same board (its par).
KeyReach ReachKey(const BoardGrid& grid, const SolverResult& optimal, const SolverOptions& options = {});
