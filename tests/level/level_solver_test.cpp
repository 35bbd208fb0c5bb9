// The A* solver against a plain breadth-first search on small random boards, with and
// without having to take the key, plus the unsolvable case and solving from a position
// part way through a level; and its visited set through many growths.
#include "level/level_solver.h"

#include <gtest/gtest.h>

#include <map>
#include <queue>

#include "level/state_table.h"
#include "platform/random.h"

namespace {

// Random boards of cars and cones, most of them jammed enough to need some thought; with
// `key`, a key on a free cell.
BoardGrid RandomBoard(engine::Pcg32& rng, int w, int h, int cars, int cones, bool key = false) {
  std::vector<CellRect> taken;
  std::vector<BoardGrid::Car> placed;
  std::vector<CellRect> walls;
  auto freeRect = [&](const CellRect& r) {
    if (!r.InsideBoard({w, h})) return false;
    for (const CellRect& t : taken) {
      if (t.Overlaps(r)) return false;
    }
    return true;
  };
  for (int tries = 0; tries < 400 && static_cast<int>(walls.size()) < cones; ++tries) {
    const CellRect r{rng.Range(0, w), rng.Range(0, h), 1, 1};
    if (freeRect(r)) {
      taken.push_back(r);
      walls.push_back(r);
    }
  }
  for (int tries = 0; tries < 400 && static_cast<int>(placed.size()) < cars; ++tries) {
    const bool alongX = rng.Range(0, 2) == 1;
    const int length = rng.Range(2, 4);
    const CellRect r = alongX ? CellRect{rng.Range(0, w), rng.Range(0, h), length, 1}
                              : CellRect{rng.Range(0, w), rng.Range(0, h), 1, length};
    if (!freeRect(r)) continue;
    taken.push_back(r);
    placed.push_back({r, alongX, length, 1, (alongX ? w : h) - length + 1});
  }
  engine::Vector2Int keyCell{0, 0};
  for (int tries = 0; key && tries < 400; ++tries) {
    keyCell = {rng.Range(0, w), rng.Range(0, h)};
    if (freeRect({keyCell.x, keyCell.y, 1, 1})) break;
  }
  return BoardGrid({w, h}, placed, walls, {}, key, keyCell);
}

// The true minimum by breadth-first search, or -1 when the board cannot be emptied
// (with `takeKey`: emptied with the key taken on the way).
int BreadthFirst(const BoardGrid& grid, bool takeKey = false) {
  using Node = std::pair<std::array<std::uint8_t, BoardGrid::kMaxCars>, bool>;
  std::map<Node, int> depth;
  std::queue<std::pair<BoardGrid::State, bool>> open;
  open.push({grid.Initial(), false});
  depth[{grid.Initial().pos, false}] = 0;
  while (!open.empty()) {
    const auto [s, taken] = open.front();
    open.pop();
    const int here = depth[{s.pos, taken}];
    if (grid.Empty(s) && (taken || !takeKey)) return here;
    for (int car = 0; car < grid.CarCount(); ++car) {
      for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right}) {
        BoardGrid::State next = s;
        const BoardGrid::Result r = grid.Apply(next, {car, d});
        if (r.outcome != BoardGrid::Outcome::Slides && r.outcome != BoardGrid::Outcome::Leaves) continue;
        const bool nextTaken = takeKey && (taken || r.passesKey);
        if (depth.emplace(Node{next.pos, nextTaken}, here + 1).second) open.push({next, nextTaken});
      }
    }
  }
  return -1;
}

void ExpectSolutionEmptiesTheBoard(const BoardGrid& grid, BoardGrid::State s, const SolverResult& r) {
  for (const BoardGrid::Move& m : r.moves) {
    const BoardGrid::Outcome o = grid.Apply(s, m).outcome;
    ASSERT_TRUE(o == BoardGrid::Outcome::Slides || o == BoardGrid::Outcome::Leaves);
  }
  EXPECT_TRUE(grid.Empty(s));
}

TEST(LevelSolver, FindsTheMinimumThatBreadthFirstSearchFinds) {
  engine::Pcg32 rng(7);
  int unsolvable = 0;
  for (int i = 0; i < 150; ++i) {
    const int w = rng.Range(3, 6), h = rng.Range(3, 6);
    const BoardGrid grid = RandomBoard(rng, w, h, rng.Range(3, 10), rng.Range(0, 5));
    SCOPED_TRACE("board " + std::to_string(i));
    const int best = BreadthFirst(grid);
    const SolverResult r = SolveBoard(grid);
    if (best < 0) {
      EXPECT_EQ(r.status, SolverResult::Status::Unsolvable);
      ++unsolvable;
      continue;
    }
    ASSERT_TRUE(r.Solved());
    EXPECT_EQ(r.Swipes(), best);
    ExpectSolutionEmptiesTheBoard(grid, grid.Initial(), r);
  }
  EXPECT_GT(unsolvable, 0);  // the sample must hold boards that cannot be emptied
}

// Four cars in a ring: H is held by V, V (with two free cells below it) by W, W by Y and
// Y by H, each with a cone at its other end. No car can leave until one slides aside.
TEST(LevelSolver, AnInterlockNeedsASwipeAside) {
  const BoardGrid grid({6, 8},
                       {{{1, 2, 2, 1}, true, 2, 1, 5},
                        {{3, 1, 1, 2}, false, 2, 1, 7},
                        {{3, 5, 2, 1}, true, 2, 1, 5},
                        {{2, 5, 1, 2}, false, 2, 1, 7}},
                       {{0, 2, 1, 1}, {3, 0, 1, 1}, {5, 5, 1, 1}, {2, 7, 1, 1}}, {}, false, {0, 0});
  const SolverResult r = SolveBoard(grid);
  ASSERT_TRUE(r.Solved());
  EXPECT_EQ(r.Swipes(), 5);
  EXPECT_EQ(BreadthFirst(grid), 5);
  ExpectSolutionEmptiesTheBoard(grid, grid.Initial(), r);
}

TEST(LevelSolver, SolvesFromAPositionPartWayThrough) {
  engine::Pcg32 rng(11);
  for (int i = 0; i < 20; ++i) {
    const BoardGrid grid = RandomBoard(rng, 5, 5, 6, 2);
    const SolverResult first = SolveBoard(grid);
    if (!first.Solved() || first.Swipes() < 2) continue;
    BoardGrid::State s = grid.Initial();
    grid.Apply(s, first.moves.front());
    const SolverResult rest = SolveBoard(grid, s);
    ASSERT_TRUE(rest.Solved());
    EXPECT_EQ(rest.Swipes(), first.Swipes() - 1);
    ExpectSolutionEmptiesTheBoard(grid, s, rest);
  }
}

TEST(LevelSolver, FindsTheFewestSwipesThatTakeTheKeyAndPrefersThemWhenTheyAreOptimal) {
  engine::Pcg32 rng(5);
  int onOptimal = 0, outOfTheWay = 0, never = 0;
  for (int i = 0; i < 150; ++i) {
    const int w = rng.Range(3, 6), h = rng.Range(3, 6);
    const BoardGrid grid = RandomBoard(rng, w, h, rng.Range(2, 8), rng.Range(0, 4), true);
    SCOPED_TRACE("board " + std::to_string(i));
    const int plain = BreadthFirst(grid);
    if (plain < 0) continue;
    const int best = BreadthFirst(grid, true);
    SolverOptions withKey;
    withKey.takeKey = true;
    const SolverResult r = SolveBoard(grid, withKey);
    const SolverResult preferred = SolveBoardPreferringKey(grid, grid.Initial(), true);
    ASSERT_TRUE(preferred.Solved());
    EXPECT_EQ(preferred.Swipes(), plain);
    bool preferredTakes = false;
    BoardGrid::State s = grid.Initial();
    for (const BoardGrid::Move& m : preferred.moves) preferredTakes |= grid.Apply(s, m).passesKey;
    if (best < 0) {
      EXPECT_EQ(r.status, SolverResult::Status::Unsolvable);
      ++never;
      continue;
    }
    ASSERT_TRUE(r.Solved());
    EXPECT_EQ(r.Swipes(), best);
    ExpectSolutionEmptiesTheBoard(grid, grid.Initial(), r);
    bool takes = false;
    s = grid.Initial();
    for (const BoardGrid::Move& m : r.moves) takes |= grid.Apply(s, m).passesKey;
    EXPECT_TRUE(takes);
    EXPECT_EQ(preferredTakes, best == plain);
    (best == plain ? onOptimal : outOfTheWay) += 1;
  }
  // The sample holds all three kinds of key.
  EXPECT_GT(onOptimal, 0);
  EXPECT_GT(outOfTheWay, 0);
  EXPECT_GT(never, 0);
}

// The hint runs its search a few states per frame: slices end where one call ends.
TEST(LevelSolver, ASearchInSlicesFindsWhatOneCallFinds) {
  engine::Pcg32 rng(13);
  for (int i = 0; i < 30; ++i) {
    const BoardGrid grid = RandomBoard(rng, 6, 6, 9, 3, true);
    const SolverResult whole = SolveBoardPreferringKey(grid, grid.Initial(), true);
    KeyPreferringSearch sliced(grid, grid.Initial(), true);
    int slices = 1;
    while (!sliced.Step(3)) ++slices;
    EXPECT_EQ(sliced.Result().status, whole.status);
    EXPECT_EQ(sliced.Result().Swipes(), whole.Swipes());
    EXPECT_EQ(sliced.Result().expanded, whole.expanded);
    if (whole.expanded > 6) {
      EXPECT_GT(slices, 2);
    }
  }
}

TEST(LevelSolver, GivesUpAtTheStateLimitInsteadOfGuessing) {
  engine::Pcg32 rng(3);
  const BoardGrid grid = RandomBoard(rng, 8, 8, 20, 6);
  SolverOptions tiny;
  tiny.maxStates = 5;
  const SolverResult r = SolveBoard(grid, tiny);
  EXPECT_EQ(r.status, SolverResult::Status::GaveUp);
  EXPECT_TRUE(r.moves.empty());
}

// The visited set on its own: states crowded into three segments, some pairs sharing their
// whole hash (told apart only by the caller's comparison), through many growths of their
// segments; every state put is found again at its own index, and one never put is not.
TEST(StateTable, EveryStatePutIsFoundAgainThroughItsSegmentsGrowths) {
  engine::Pcg32 rng(21);
  std::vector<std::uint64_t> hashes;
  for (std::uint32_t i = 0; i < 30000; ++i) {
    if (i % 5 == 4) {
      hashes.push_back(hashes[rng.Next() % hashes.size()]);  // a full collision
    } else {
      const std::uint64_t h = (std::uint64_t{rng.Next()} << 32) | rng.Next();
      hashes.push_back((h & ~std::uint64_t{63}) | (i % 3));
    }
  }
  StateTable table;
  const auto find = [&](std::uint32_t state) -> std::uint64_t& {
    return table.Find(hashes[state], [state](std::uint32_t index) { return index == state; });
  };
  for (std::uint32_t i = 0; i < hashes.size(); ++i) {
    std::uint64_t& slot = find(i);
    ASSERT_TRUE(StateTable::Empty(slot)) << i;
    table.Put(slot, hashes[i], i);
  }
  for (std::uint32_t i = 0; i < hashes.size(); ++i) {
    const std::uint64_t slot = find(i);
    ASSERT_FALSE(StateTable::Empty(slot)) << i;
    EXPECT_EQ(StateTable::Index(slot), i);
  }
  EXPECT_TRUE(StateTable::Empty(table.Find(hashes[7], [](std::uint32_t) { return false; })));
}

}  // namespace
