// The minimum number of swipes that empties a board, by A* over grid states: each car
// still on the board needs at least one more swipe, and one more when no car can leave
// at once (an admissible, consistent bound). States are packed into 128-bit keys
// (4 bits per car, plus whether the key is taken when the search must take it) and kept
// in an open-addressing table, so each is expanded once.
#pragma once

#include <cstddef>
#include <vector>

#include "level/board_grid.h"

struct SolverOptions {
  std::size_t maxStates = 4000000;  // stored states before the search gives up (memory bound)
  // Only solutions on which some car drives over the level's key count (the fewest swipes
  // that empty the board and take the key); a board without a key has none.
  bool takeKey = false;
};

struct SolverResult {
  enum class Status { Solved, Unsolvable, GaveUp };
  Status status = Status::Unsolvable;
  std::vector<BoardGrid::Move> moves;  // an optimal solution when Solved
  std::size_t expanded = 0;            // states searched
  std::size_t stored = 0;              // distinct states seen

  bool Solved() const { return status == Status::Solved; }
  int Swipes() const { return static_cast<int>(moves.size()); }
};

SolverResult SolveBoard(const BoardGrid& grid, const BoardGrid::State& start, const SolverOptions& options = {});
// An optimal solution that takes the key when one exists among the optimal ones (the
// key's search first, kept when it needs no more swipes), else any optimal solution.
// `keyWaiting` false (no key, or it is taken): the plain search.
SolverResult SolveBoardPreferringKey(const BoardGrid& grid, const BoardGrid::State& start, bool keyWaiting,
                                     const SolverOptions& options = {});
inline SolverResult SolveBoard(const BoardGrid& grid, const SolverOptions& options = {}) {
  return SolveBoard(grid, grid.Initial(), options);
}
