// The generator's promises (valid, solvable, rated, new up to symmetry, in the sawtooth
// order) and the symmetry key it de-duplicates with.
#include "level/level_generator.h"

#include <gtest/gtest.h>

#include "level/level_symmetry.h"
#include "level/level_validator.h"
#include "level_fixture.h"

namespace {

// The seed level supplies a board the generator must not make again: its key goes into `known`
// before the run, and the same set then collects the key of each level made.
TEST(LevelGenerator, MakesValidSolvableNewLevelsWithTheirPar) {
  const LevelDatabaseLoad kinds = level_testing::Load(R"({"name": "seed", "size": [3, 3],
      "movableObjects": [{"movableObject": "car_1x2", "position": [1, 1], "angle": 0}]})");
  GeneratorOptions o;
  o.size = {6, 8};
  o.minCars = 7;
  o.maxCars = 10;
  o.count = 6;
  o.seed = 9;
  o.climbSteps = 80;
  o.namePrefix = "test";
  std::set<std::string> known = {CanonicalKey(*kinds.database.GetLevel(0))};
  int reported = 0;
  int lastMade = 0;
  // A report comes for one finished attempt at a time, so made plus rejected grows by exactly one
  // per call, while made alone may stand still but not fall.
  const std::vector<GeneratedLevel> made = GenerateLevels(kinds.database, o, known, [&](const GeneratorProgress& p) {
    EXPECT_GE(p.made, lastMade);
    EXPECT_EQ(p.made + p.rejected, ++reported);
    EXPECT_EQ(p.count, 6);
    lastMade = p.made;
  });
  // Fewer levels than the six asked for are accepted, since attempts can be rejected.
  ASSERT_GE(made.size(), 4u);
  // The set drops duplicates, so two made levels with one key, or one matching the seed, would
  // leave it short of made + 1.
  EXPECT_EQ(known.size(), made.size() + 1);
  int interlocked = 0;
  for (std::size_t i = 0; i < made.size(); ++i) {
    const Level& level = made[i].level;
    SCOPED_TRACE(level.name);
    // Numbers follow the returned order without gaps for rejected attempts; the fixed "00" fits
    // only while count stays below ten.
    EXPECT_EQ(level.name, "test-00" + std::to_string(i + 1));
    EXPECT_TRUE(ValidateLevel(level).empty());
    EXPECT_GE(level.MovableObjectsCount(), o.minCars);
    EXPECT_LE(level.MovableObjectsCount(), o.maxCars);
    BoardGrid grid;
    ASSERT_TRUE(BoardGrid::FromLevel(level, grid));
    // Solving again on a grid rebuilt from the level checks the stored par against the record
    // itself, not against the generator's own board.
    const SolverResult r = SolveBoard(grid);
    ASSERT_TRUE(r.Solved());
    EXPECT_EQ(r.Swipes(), level.par);
    EXPECT_EQ(made[i].rating.par, level.par);
    interlocked += made[i].rating.extraSwipes > 0;
  }
  EXPECT_GT(interlocked, 0);  // the planted rings survive the climb
}

TEST(LevelGenerator, SawtoothRisesPeaksAndBreathes) {
  std::vector<GeneratedLevel> levels(12);
  // Difficulties run from 11 down to 0, so the input is hardest first and each value identifies
  // its level.
  for (std::size_t i = 0; i < levels.size(); ++i) levels[i].rating.difficulty = static_cast<double>(11 - i);
  SawtoothOrder(levels);
  std::vector<int> order;
  for (const GeneratedLevel& g : levels) order.push_back(static_cast<int>(g.rating.difficulty));
  // Groups of five: three rising, a peak, a breather. The peaks 10 and 11 and the breathers 0 and
  // 1 are set apart, and 2 to 9 fill the rest in ascending order, ending in the unfinished group
  // 8, 9.
  EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 10, 0, 5, 6, 7, 11, 1, 8, 9}));
}

// On this 5x5 board "mirrored" maps x to 4 - x and "turned" swaps x and y. The short car covers
// (0,0) and (0,1), which mirror to (4,0) and (4,1); there it is anchored at (4,1) with angle 180,
// so the key must depend on covered cells, not on anchor or facing.
TEST(LevelSymmetry, MirrorsAndTurnsShareAKeyOtherLevelsDoNot) {
  const LevelDatabaseLoad load = level_testing::Load(R"(
    {"name": "a", "size": [5, 5], "movableObjects": [
      {"movableObject": "car_1x2", "position": [0, 0], "angle": 0},
      {"movableObject": "car_1x3", "position": [2, 4], "angle": 270}],
     "obstacles": [{"obstacle": "cone", "position": [2, 1], "angle": 0}], "containsKey": true, "keyPosition": [3, 3]},
    {"name": "mirrored", "size": [5, 5], "movableObjects": [
      {"movableObject": "car_1x2", "position": [4, 1], "angle": 180},
      {"movableObject": "car_1x3", "position": [0, 4], "angle": 270}],
     "obstacles": [{"obstacle": "cone", "position": [2, 1], "angle": 0}], "containsKey": true, "keyPosition": [1, 3]},
    {"name": "turned", "size": [5, 5], "movableObjects": [
      {"movableObject": "car_1x2", "position": [1, 0], "angle": 90},
      {"movableObject": "car_1x3", "position": [4, 4], "angle": 180}],
     "obstacles": [{"obstacle": "cone", "position": [1, 2], "angle": 0}], "containsKey": true, "keyPosition": [3, 3]},
    {"name": "other", "size": [5, 5], "movableObjects": [
      {"movableObject": "car_1x2", "position": [0, 0], "angle": 0},
      {"movableObject": "car_1x3", "position": [2, 3], "angle": 270}],
     "obstacles": [{"obstacle": "cone", "position": [2, 1], "angle": 0}], "containsKey": true, "keyPosition": [3, 4]})");
  ASSERT_EQ(load.database.LevelsCount(), 4) << load.issues.front().Text();
  const std::string key = CanonicalKey(*load.database.GetLevel(0));
  EXPECT_EQ(CanonicalKey(*load.database.GetLevel(1)), key);
  EXPECT_EQ(CanonicalKey(*load.database.GetLevel(2)), key);
  // Same pieces, but the long car sits in row 3 and the key in row 4, which no mirror or turn of
  // the first level gives.
  EXPECT_NE(CanonicalKey(*load.database.GetLevel(3)), key);
}

}  // namespace
