// The lane masks against the cell-by-cell rules of BoardGrid: every swipe of every car in
// states along random walks over random boards with lorries (two cells wide), cones,
// barriers and a key gives the same outcome, travel and key, and no car that can move is
// taken for stuck.
#include "level/lane_board.h"

#include <gtest/gtest.h>

#include "platform/random.h"

namespace {

BoardGrid RandomBoard(engine::Pcg32& rng) {
  const int w = rng.Range(3, 16), h = rng.Range(3, 16);
  std::vector<CellRect> taken, walls, moving;
  std::vector<BoardGrid::Car> cars;
  auto place = [&](const CellRect& r) {
    if (!r.InsideBoard({w, h})) return false;
    for (const CellRect& t : taken) {
      if (t.Overlaps(r)) return false;
    }
    taken.push_back(r);
    return true;
  };
  for (int i = 0; i < 8; ++i) {
    const CellRect r{rng.Range(0, w), rng.Range(0, h), rng.Range(1, 3), 1};
    if (place(r)) (rng.Range(0, 4) == 0 ? moving : walls).push_back(r);
  }
  for (int tries = 0; tries < 300 && cars.size() < BoardGrid::kMaxCars; ++tries) {
    const bool alongX = rng.Range(0, 2) == 1;
    const int length = rng.Range(2, 4), span = rng.Range(0, 5) == 0 ? 2 : 1;
    const CellRect r = alongX ? CellRect{rng.Range(0, w), rng.Range(0, h), length, span}
                              : CellRect{rng.Range(0, w), rng.Range(0, h), span, length};
    if (place(r)) cars.push_back({r, alongX, length, span, (alongX ? w : h) - length + 1});
  }
  return BoardGrid({w, h}, cars, walls, moving, true, {rng.Range(0, w), rng.Range(0, h)});
}

TEST(LaneBoard, EverySwipeMatchesTheCellByCellRules) {
  engine::Pcg32 rng(23);
  int leaves = 0, slides = 0, blocked = 0, timed = 0, keys = 0, stuck = 0;
  for (int board = 0; board < 60; ++board) {
    const BoardGrid grid = RandomBoard(rng);
    const LaneBoard lanes(grid);
    BoardGrid::State s = grid.Initial();
    for (int step = 0; step < 40 && !grid.Empty(s); ++step) {
      const LaneBoard::Key key = lanes.Pack(s);
      ASSERT_EQ(lanes.Unpack(key), s);
      LaneBoard::Occupancy o;
      lanes.Fill(key, o);
      for (int car = 0; car < grid.CarCount(); ++car) {
        bool moves = false;
        for (int d = 0; d < 2; ++d) {
          const Direction dir = static_cast<Direction>((grid.GetCar(car).alongX ? 2 : 0) + d);
          const BoardGrid::Result want = grid.Probe(s, {car, dir});
          const BoardGrid::Result got = lanes.Probe(key, o, car, d == 0);
          SCOPED_TRACE("board " + std::to_string(board) + " step " + std::to_string(step) + " car " + std::to_string(car));
          ASSERT_EQ(got.outcome, want.outcome);
          ASSERT_EQ(got.cells, want.cells);
          ASSERT_EQ(got.passesKey, want.passesKey);
          leaves += want.outcome == BoardGrid::Outcome::Leaves;
          slides += want.outcome == BoardGrid::Outcome::Slides;
          blocked += want.outcome == BoardGrid::Outcome::Blocked && s.pos[static_cast<std::size_t>(car)] != BoardGrid::kGone;
          timed += want.outcome == BoardGrid::Outcome::Timed;
          keys += want.passesKey;
          moves |= want.outcome == BoardGrid::Outcome::Leaves || want.outcome == BoardGrid::Outcome::Slides;
        }
        // Stuck is the quick test the solver skips cars by: never for a car that can move.
        ASSERT_FALSE(moves && lanes.Stuck(s.pos[static_cast<std::size_t>(car)], o, car)) << "car " << car;
        stuck += s.pos[static_cast<std::size_t>(car)] != BoardGrid::kGone && lanes.Stuck(s.pos[static_cast<std::size_t>(car)], o, car);
      }
      const int car = rng.Range(0, grid.CarCount());
      grid.Apply(s, {car, static_cast<Direction>((grid.GetCar(car).alongX ? 2 : 0) + rng.Range(0, 2))});
    }
  }
  // The sample holds every outcome and keys driven over.
  EXPECT_GT(leaves, 0);
  EXPECT_GT(slides, 0);
  EXPECT_GT(blocked, 0);
  EXPECT_GT(timed, 0);
  EXPECT_GT(keys, 0);
  EXPECT_GT(stuck, 0);
}

}  // namespace
