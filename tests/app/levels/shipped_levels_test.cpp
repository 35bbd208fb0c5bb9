// The shipped content: every level valid, solvable with exactly its recorded par and
// quickly, every key on the way of an optimal solution, in the order the game needs, deep
// enough; the game configuration complete. The solving is dealt out over a few CTest
// cases so that `ctest -j` runs them side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "app/levels/levels_tool.h"
#include "framework/data/data_reader.h"
#include "level/board_grid.h"
#include "level/game_configurations_loader.h"
#include "level/level_database_loader.h"
#include "level/level_rating.h"
#include "level/level_solver.h"

namespace {

const std::string kAssets = UNPARK_SOURCE_ASSETS;

constexpr int kShards = 8;

// What the plain search from a level's start did: the states it expanded and stored and a
// digest of the solution it found (FNV-1a over cars and directions). The difficulty
// figures derive from these counts, so a faster solver has to search exactly the same way.
struct SearchCounts {
  std::size_t expanded = 0, stored = 0;
  std::uint64_t digest = 0;
  friend bool operator==(const SearchCounts&, const SearchCounts&) = default;
};

SearchCounts CountsOf(const SolverResult& r) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const BoardGrid::Move& m : r.moves) {
    for (const int v : {m.car, static_cast<int>(m.direction)}) h = (h ^ static_cast<std::uint64_t>(v)) * 0x100000001b3ULL;
  }
  return {r.expanded, r.stored, h};
}

std::string CountsLine(int index, const std::string& name, const SearchCounts& c) {
  std::ostringstream line;
  line << index << ' ' << name << ' ' << c.expanded << ' ' << c.stored << ' ' << std::hex << c.digest;
  return line.str();
}

// The recorded counts by level name (shipped_search_counts.txt, whose header says how to
// write it anew when the levels change).
std::map<std::string, SearchCounts> RecordedCounts() {
  std::map<std::string, SearchCounts> counts;
  std::ifstream in(UNPARK_SEARCH_COUNTS);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int index = 0;
    std::string name;
    SearchCounts c;
    if (fields >> index >> name >> c.expanded >> c.stored >> std::hex >> c.digest) counts[name] = c;
  }
  return counts;
}

class ShippedLevelShard : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelShard, EveryLevelIsValidAndSolvableInExactlyItsPar) {
  const LevelDatabaseLoad load = ReadLevelDatabase(ShippedLevelDatabasePath());
  if (GetParam() == 0) {
    for (const Korvane::DataIssue& issue : load.issues) ADD_FAILURE() << issue.Text();
  }
  const LevelDatabase& db = load.database;
  ASSERT_GE(db.LevelsCount(), 1000);
  std::size_t hardest = 0;
  std::string hardestName;
  const std::map<std::string, SearchCounts> recorded = RecordedCounts();
  const bool print = std::getenv("UNPARK_PRINT_SEARCH_COUNTS") != nullptr;
  for (int i = GetParam(); i < db.LevelsCount(); i += kShards) {
    const Level& level = *db.GetLevel(i);
    SCOPED_TRACE("level " + std::to_string(i) + " " + level.name);
    BoardGrid grid;
    ASSERT_TRUE(BoardGrid::FromLevel(level, grid));
    // The generator's budget (scripts/grow-levels), far below the solver's default: each
    // level is solved in milliseconds (bench/solver_bench.cpp measures how few).
    SolverOptions budget;
    budget.maxStates = 400000;
    const SolverResult r = SolveBoard(grid, budget);
    ASSERT_TRUE(r.Solved());
    EXPECT_EQ(r.Swipes(), level.par);
    const SearchCounts counts = CountsOf(r);
    const auto was = recorded.find(level.name);
    EXPECT_TRUE(was != recorded.end() && was->second == counts)
        << "the search differs from the recorded one: now " << CountsLine(i, level.name, counts);
    if (print) std::cout << "counts: " << CountsLine(i, level.name, counts) << "\n";
    // A key lies on the way of some optimal solution: a player who solves the level the
    // shortest way can take it.
    if (level.containsKey) {
      EXPECT_EQ(ReachKey(grid, r, budget).status, KeyReach::Status::OnOptimal);
    }
    if (r.expanded > hardest) {
      hardest = r.expanded;
      hardestName = level.name;
    }
    EXPECT_GE(level.size.x, 3);
    EXPECT_GE(level.size.y, 3);
    EXPECT_LE(level.size.x, 12);
    EXPECT_LE(level.size.y, 12);
  }
  std::cout << "hardest level: " << hardestName << ", " << hardest << " states\n";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevelShard, ::testing::Range(0, kShards));

// The depth the content promises, from the records alone (par - cars are the asides):
// at least 40 % of the levels need a swipe aside, at least 10 % three, the deepest eight.
TEST(ShippedLevels, TheContentHasDepth) {
  const LevelDatabase db = ReadLevelDatabase(ShippedLevelDatabasePath()).database;
  int one = 0, three = 0, deepest = 0;
  for (const Level& level : db.levels) {
    const int asides = level.par - level.MovableObjectsCount();
    one += asides >= 1;
    three += asides >= 3;
    deepest = std::max(deepest, asides);
  }
  EXPECT_GE(one * 100, 40 * db.LevelsCount());
  EXPECT_GE(three * 100, 10 * db.LevelsCount());
  EXPECT_GE(deepest, 8);
}

TEST(ShippedLevels, HandMadeLevelsComeFirstAndTeachInOrder) {
  const LevelDatabase hand = ReadLevelDatabase(kAssets + "/levels_handmade.json").database;
  const LevelDatabase all = ReadLevelDatabase(ShippedLevelDatabasePath()).database;
  ASSERT_GE(hand.LevelsCount(), 20);
  for (int i = 0; i < hand.LevelsCount(); ++i) EXPECT_EQ(all.GetLevel(i)->name, hand.GetLevel(i)->name) << i;
  // One car, then two, then a car that has to wait for another.
  EXPECT_EQ(all.GetLevel(0)->MovableObjectsCount(), 1);
  EXPECT_EQ(all.GetLevel(0)->size, engine::Vector2Int(3, 3));
  EXPECT_EQ(all.GetLevel(2)->MovableObjectsCount(), 2);
  EXPECT_EQ(all.FindLevel("take-turns")->ObstaclesCount(), 1);
  // The key rule never offers a key at level counter 0; a few later levels carry one.
  EXPECT_FALSE(all.GetLevel(0)->containsKey);
  int keys = 0;
  for (const Level& l : all.levels) keys += l.containsKey;
  EXPECT_GE(keys, 3);
  // The generated levels grow: no board is smaller than one well before it.
  for (int i = hand.LevelsCount() + 30; i < all.LevelsCount(); ++i) {
    const Level& earlier = *all.GetLevel(i - 30);
    const Level& level = *all.GetLevel(i);
    EXPECT_GE(level.size.x * level.size.y, earlier.size.x * earlier.size.y) << level.name;
  }
}

TEST(ShippedLevels, KindsHaveATemplatePerSkinNamedByTheConvention) {
  const LevelDatabase db = ReadLevelDatabase(ShippedLevelDatabasePath()).database;
  ASSERT_GE(db.MovableObjectsCount(), 3);
  ASSERT_GE(db.ObstaclesCount(), 3);
  EXPECT_GE(db.CarSkinsCount(), 3);
  EXPECT_GE(db.EnvironmentSkinsCount(), 3);
  std::set<std::pair<int, int>> footprints;
  for (const auto& k : db.movableObjects) {
    footprints.insert({k->size.x, k->size.y});
    for (int skin = 0; skin < k->SkinsCount(); ++skin) {
      EXPECT_NE(k->GetMovablePrefab(skin)->find("_skin" + std::to_string(skin)), std::string::npos);
    }
  }
  EXPECT_EQ(footprints, (std::set<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 3}}));
  bool moving = false;
  for (const auto& k : db.obstacles) {
    moving |= k->moving;
    for (int skin = 9; skin < 9 + k->SkinsCount(); ++skin) {
      EXPECT_NE(k->GetPrefabForEnvironmentSkin(skin)->find("_env" + std::to_string(skin)), std::string::npos);
    }
  }
  EXPECT_TRUE(moving);
}

TEST(ShippedLevels, GameConfigurationLoadsWhole) {
  std::string text;
  std::vector<Korvane::DataIssue> issues;
  ASSERT_TRUE(Korvane::ReadDataText(kAssets + "/game_configurations.json", text, issues));
  const GameConfigurationsLoad load = ParseGameConfigurations(text, "game_configurations.json");
  for (const Korvane::DataIssue& issue : load.issues) ADD_FAILURE() << issue.Text();
  EXPECT_EQ(load.configurations.ColorsCount(), 8);
  EXPECT_GE(load.configurations.CollisionData().size(), 2u);
  // The car snap needs a car to travel less than 5/6 of a cell per 0.02 s physics step.
  EXPECT_LT(load.configurations.MaxSpeed() * 0.02f, 5.0f / 6.0f);
}

}  // namespace
