// The depth rating: free cars that go out in any order (nothing to find); a ring of four
// cars where one must slide aside first, but it is the only swipe there is (stuck, yet no
// trap); and generated deep levels, where players miss par and most swipes lose it.
#include "level/level_rating.h"

#include <gtest/gtest.h>

#include "level/level_generator.h"
#include "level_fixture.h"

namespace {

// H is held by V, V (with room to back away) by W, W by Y and Y by H; cones at their ends.
BoardGrid Ring() {
  return BoardGrid({6, 8},
                   {{{1, 2, 2, 1}, true, 2, 1, 5},
                    {{3, 1, 1, 2}, false, 2, 1, 7},
                    {{3, 5, 2, 1}, true, 2, 1, 5},
                    {{2, 5, 1, 2}, false, 2, 1, 7}},
                   {{0, 2, 1, 1}, {3, 0, 1, 1}, {5, 5, 1, 1}, {2, 7, 1, 1}}, {}, false, {0, 0});
}

BoardGrid FreeCars() {
  return BoardGrid({5, 5}, {{{0, 0, 1, 2}, false, 2, 1, 4}, {{2, 4, 2, 1}, true, 2, 1, 4}}, {}, {}, false, {0, 0});
}

TEST(LevelRating, MeasuresDepthNotLength) {
  struct Case {
    const char* name;
    BoardGrid grid;
    int asides;
    int stuck;
  };
  for (const Case& c : {Case{"ring", Ring(), 1, 1}, Case{"free cars", FreeCars(), 0, 0}}) {
    SCOPED_TRACE(c.name);
    const LevelRating r = RateLevel(c.grid, SolveBoard(c.grid));
    ASSERT_TRUE(r.solved);
    EXPECT_EQ(r.extraSwipes, c.asides);
    EXPECT_EQ(r.stuckPositions, c.stuck);
    EXPECT_EQ(r.trapShare, 0.0);
    EXPECT_EQ(r.randomMiss, 0.0);
    EXPECT_EQ(r.lookaheadMiss, 0.0);
  }
  EXPECT_GT(RateLevel(Ring(), SolveBoard(Ring())).difficulty, RateLevel(FreeCars(), SolveBoard(FreeCars())).difficulty);
}

TEST(LevelRating, DeepLevelsTrapPlayers) {
  const LevelDatabaseLoad kinds = level_testing::Load(R"({"name": "seed", "size": [3, 3],
      "movableObjects": [{"movableObject": "car_1x2", "position": [1, 1], "angle": 0}]})");
  GeneratorOptions o;
  o.size = {7, 8};
  o.minCars = 10;
  o.maxCars = 13;
  o.minAsides = 3;
  o.count = 3;
  o.seed = 3;
  o.climbSteps = 1500;
  o.attemptsPerLevel = 30;
  std::set<std::string> known;
  const std::vector<GeneratedLevel> made = GenerateLevels(kinds.database, o, known);
  ASSERT_FALSE(made.empty());
  for (const GeneratedLevel& g : made) {
    SCOPED_TRACE(g.level.name);
    const LevelRating& r = g.rating;
    EXPECT_GE(r.extraSwipes, 3);
    EXPECT_GT(r.stuckPositions, 0);
    EXPECT_GT(r.trapShare, 0.0);
    EXPECT_GT(r.randomMiss, 0.5);
    EXPECT_GE(r.randomMiss, r.lookaheadMiss - 0.5);
    // Seeded: the same level rates the same.
    BoardGrid grid;
    ASSERT_TRUE(BoardGrid::FromLevel(g.level, grid));
    EXPECT_EQ(RateLevel(grid, SolveBoard(grid)).randomMiss, r.randomMiss);
  }
}

}  // namespace
