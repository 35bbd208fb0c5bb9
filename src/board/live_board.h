// The grid model's view of the board as it stands now: the cars on the board read into a
// BoardGrid::State, for the in-game hint, the undo's rest rule and the tests that play
// the model's solutions through the game.
#pragma once

#include "level/board_grid.h"

struct Level;
class MovableController;

namespace LiveBoard {

// Whether the board is at rest: no car on it drives or bounces, and every car that is
// leaving has turned onto its road (it no longer covers a cell of the board).
bool AtRest();

// Whether `car` has left the board for the model: off the spawner's list, or on its
// finish route.
bool HasLeft(const MovableController& car);

// The car the spawner placed from record `record` of the current level, or null once it
// has gone (finished and taken off the list).
MovableController* CarOfRecord(const Level& level, int record);

// The state of `grid` (built from `level`, the current level) as the cars stand: each
// car's lowest column or row along its axis, kGone once it has left. False while the
// board is not at rest, or when a car stands off whole cells (`out` is then unchanged).
bool Read(const Level& level, const BoardGrid& grid, BoardGrid::State& out);

}  // namespace LiveBoard
