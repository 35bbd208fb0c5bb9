// The minimum number of swipes that empties a board, by A* over grid states: each car
// still on the board needs at least one more swipe, and one more when no car can leave
// at once (an admissible, consistent bound). States are packed keys of 4 bits per car
// (LaneBoard), moves come from lane bit masks without allocation, and every state seen
// is kept in an open-addressing table, so each is expanded once. A search can also run
// in slices (BoardSearch::Step), which the in-game hint spreads over frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "level/board_grid.h"

struct SolverOptions {
  std::size_t maxStates = 4000000;  // stored states before the search gives up (memory bound)
  // Only solutions on which some car drives over the level's key count (the fewest swipes
  // that empty the board and take the key); a board without a key has none.
  bool takeKey = false;
  // Only solutions of at most this many swipes count: the search ends Unsolvable once
  // every open state needs more (how the rating tells a swipe that loses par, cheaply).
  int maxSwipes = 250;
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

// One search, run to its end in one call or in slices of a number of expanded states.
class BoardSearch {
 public:
  BoardSearch(const BoardGrid& grid, const BoardGrid::State& start, const SolverOptions& options = {});
  ~BoardSearch();
  BoardSearch(BoardSearch&&) noexcept;
  BoardSearch& operator=(BoardSearch&&) noexcept;

  // Expands up to `states` more states; true once the search has ended (Result() holds it).
  bool Step(std::size_t states);
  bool Done() const;
  const SolverResult& Result() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The optimal solution that takes the key when one exists among the optimal ones (the
// plain search, then the key's search, whose result is kept when it needs no more
// swipes), in slices like BoardSearch. `keyWaiting` false (no key, or it is taken): the
// plain search only.
class KeyPreferringSearch {
 public:
  KeyPreferringSearch(const BoardGrid& grid, const BoardGrid::State& start, bool keyWaiting,
                      const SolverOptions& options = {});
  bool Step(std::size_t states);
  bool Done() const { return done_; }
  const SolverResult& Result() const { return result_; }

 private:
  const BoardGrid* grid_;
  BoardGrid::State start_;
  bool keyWaiting_;
  SolverOptions options_;
  BoardSearch search_;
  bool keyPhase_ = false;
  bool done_ = false;
  SolverResult result_;
};

SolverResult SolveBoard(const BoardGrid& grid, const BoardGrid::State& start, const SolverOptions& options = {});
SolverResult SolveBoardPreferringKey(const BoardGrid& grid, const BoardGrid::State& start, bool keyWaiting,
                                     const SolverOptions& options = {});
inline SolverResult SolveBoard(const BoardGrid& grid, const SolverOptions& options = {}) {
  return SolveBoard(grid, grid.Initial(), options);
}
