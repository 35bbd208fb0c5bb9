// New levels for the database: random jammed boards improved by hill climbing with the
// solver as the judge (level_rating.h), so that few cars are free at each step and some
// cars must be moved aside before others can leave. Every level it returns is valid,
// solvable within the solver budget, at least `minPar` swipes, and different from every
// known level up to the board's symmetries.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "level/level.h"
#include "level/level_database.h"
#include "level/level_rating.h"

struct GeneratorOptions {
  engine::Vector2Int size{6, 6};
  int minCars = 6, maxCars = 12;
  int minPar = 1;
  int count = 10;
  std::uint64_t seed = 1;
  int climbSteps = 400;             // mutations tried per level
  int attemptsPerLevel = 12;        // fresh starts before a level counts as not found
  std::size_t maxStates = 150000;   // solver budget per candidate (keeps every level fast)
  double barrierChance = 0.25;      // share of levels that get a moving barrier
  double ringChance = 0.85;         // share of starts seeded with a ring of four cars
  double keyChance = 0.12;          // share of levels with a key on the path of their solution
  std::string namePrefix = "gen";   // levels are named PREFIX-NNN
};

struct GeneratedLevel {
  Level level;
  LevelRating rating;
};

// `kinds` gives the car and obstacle kinds (the levels keep pointers to them);
// `known` holds CanonicalKey()s to avoid and receives those of the new levels;
// `progress(done, count)` is called after each level. The result is in SawtoothOrder.
std::vector<GeneratedLevel> GenerateLevels(const LevelDatabase& kinds, const GeneratorOptions& options,
                                           std::set<std::string>& known,
                                           const std::function<void(int, int)>& progress = {});

// Orders rated levels into the sawtooth: in every five, three rising levels, then a peak
// from the hardest fifth, then a breather from the easiest fifth (each group rising).
void SawtoothOrder(std::vector<GeneratedLevel>& levels);
