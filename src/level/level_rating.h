// How hard a level is, by its depth: the swipes that move a car aside instead of out
// (asides = par - cars), how often simulated players miss par (one takes a random free
// car out, else makes a random swipe; one looks a swipe ahead), and the share of legal
// swipes that lose par at the positions where no car can go out without losing it (the
// player must find the aside). The difficulty estimate is built from these; par, board
// size and search effort weigh little (docs/levels.md).
#pragma once

#include <cstddef>
#include <cstdint>

#include "level/board_grid.h"
#include "level/level_solver.h"

struct RatingOptions {
  int trials = 200;               // seeded games per simulated player (0: players not run)
  bool traps = true;              // measure the losing swipes at the stuck positions
  std::uint64_t seed = 1;         // the players' seed: the same level rates the same
  std::size_t maxStates = 400000; // budget of each search the trap measure runs
};

struct LevelRating {
  bool solved = false;
  int par = 0;
  int cars = 0;
  int extraSwipes = 0;          // asides: par - cars
  double meanFreeCars = 0;      // cars that can leave in one swipe, averaged over the steps
  double meanBlockedCars = 0;   // cars still on the board that cannot, averaged likewise
  bool collectsKey = false;     // the solution drives over the key
  std::size_t states = 0;       // states searched
  double randomMiss = 0;        // share of the random-free-car player's games that miss par
  double lookaheadMiss = 0;     // the same for the one-swipe-lookahead player
  int stuckPositions = 0;       // positions of the solution where every way out loses par
  double trapShare = 0;         // share of the legal swipes there that lose par
  double difficulty = 0;
};

LevelRating RateLevel(const BoardGrid& grid, const SolverResult& solution, const RatingOptions& options = {});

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
