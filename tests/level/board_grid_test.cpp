// The grid model of the board rules: slides, leaving by the road, blockers, barriers, keys.
#include "level/board_grid.h"

#include <gtest/gtest.h>

#include "level_fixture.h"

namespace {

using Outcome = BoardGrid::Outcome;

BoardGrid GridOf(const std::string& level) {
  LevelDatabaseLoad load = level_testing::Load(level);
  EXPECT_TRUE(load.issues.empty()) << (load.issues.empty() ? "" : load.issues.front().Text());
  BoardGrid grid;
  EXPECT_TRUE(BoardGrid::FromLevel(*load.database.GetLevel(0), grid));
  return grid;
}

// A 6x6 board: car 0 upright in column 1 (rows 4-5) with a cone at (1, 1) above it and
// the key at (1, 2); car 1 across row 2 (columns 3-5); car 2 across row 4 (columns 2-3)
// between car 0 and a barrier at columns 4-5.
const char* kBoard = R"({"name": "rules", "size": [6, 6], "par": 3,
  "movableObjects": [
    {"movableObject": "car_1x2", "position": [1, 4], "angle": 0},
    {"movableObject": "car_1x3", "position": [5, 2], "angle": 90},
    {"movableObject": "car_1x2", "position": [2, 4], "angle": 270}],
  "obstacles": [
    {"obstacle": "cone", "position": [1, 1], "angle": 0},
    {"obstacle": "barrier", "position": [5, 4], "angle": 90}],
  "containsKey": true, "keyPosition": [1, 2]})";

TEST(BoardGrid, SwipesSlideToTheLastFreeCellOrLeaveByTheRoad) {
  const BoardGrid grid = GridOf(kBoard);
  const BoardGrid::State s = grid.Initial();
  struct Case {
    int car;
    Direction dir;
    Outcome outcome;
    int cells;
    bool key;
  } cases[] = {
      {0, Direction::Up, Outcome::Slides, 2, true},     // stops below the cone, over the key
      {0, Direction::Down, Outcome::Leaves, 0, false},  // already at the near edge
      {0, Direction::Left, Outcome::Blocked, 0, false}, // not along its axis
      {1, Direction::Left, Outcome::Leaves, 3, true},   // drives over the key and off the left edge
      {1, Direction::Right, Outcome::Leaves, 0, false},
      {2, Direction::Left, Outcome::Blocked, 0, false}, // car 0 right beside it
      {2, Direction::Right, Outcome::Timed, 0, false},  // the barrier decides: no move of the model
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("car " + std::to_string(c.car) + " " + ToString(c.dir));
    const BoardGrid::Result r = grid.Probe(s, {c.car, c.dir});
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.cells, c.cells);
    EXPECT_EQ(r.passesKey, c.key);
  }
}

TEST(BoardGrid, ApplyMovesTheCarAndFreesItsCells) {
  const BoardGrid grid = GridOf(kBoard);
  BoardGrid::State s = grid.Initial();
  grid.Apply(s, {0, Direction::Up});
  EXPECT_EQ(grid.CellsOf(s, 0), (CellRect{1, 2, 1, 2}));
  // Car 2 now drives left past where car 0 stood and off the board.
  EXPECT_EQ(grid.Apply(s, {2, Direction::Left}).outcome, Outcome::Leaves);
  EXPECT_EQ(s.pos[2], BoardGrid::kGone);
  EXPECT_EQ(grid.Remaining(s), 2);
  // A car that left does not move again, and its old cells are free.
  EXPECT_EQ(grid.Probe(s, {2, Direction::Right}).outcome, Outcome::Blocked);
  EXPECT_FALSE(BoardGrid::Test(grid.Occupancy(s), 2, 4));
}

TEST(BoardGrid, AWideLorryStopsWhenEitherOfItsLanesIsTaken) {
  const BoardGrid grid = GridOf(R"({"name": "lorry", "size": [4, 5], "par": 1,
    "movableObjects": [{"movableObject": "lorry_2x3", "position": [0, 2], "angle": 0}],
    "obstacles": [{"obstacle": "cone", "position": [1, 0], "angle": 0}]})");
  EXPECT_EQ(grid.GetCar(0).start, (CellRect{0, 2, 2, 3}));
  const BoardGrid::Result up = grid.Probe(grid.Initial(), {0, Direction::Up});
  EXPECT_EQ(up.outcome, Outcome::Slides);
  EXPECT_EQ(up.cells, 1);
  EXPECT_EQ(grid.Probe(grid.Initial(), {0, Direction::Down}).outcome, Outcome::Leaves);
}

}  // namespace
