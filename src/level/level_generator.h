// New levels for the database, built for depth: interlocked cores (rings of cars that
// block each other, walled in by cones) planted on the board, then a hill climb that keeps
// every edit that does not lower the swipes aside, so cores chain (one core's way out held
// by another) and their asides add up, with free cars around them for pace. Candidates
// are screened fast (the cars that can leave are taken off first and the rest searched, a
// heuristic); every level it returns has its par from the full solver within the budget,
// is valid, at least `minPar` swipes and `minAsides` asides, rated by depth
// (level_rating.h), and different from every known level up to the board's symmetries.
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
  int minAsides = 0;                // swipes aside (par - cars) every level needs at least
  int count = 10;
  std::uint64_t seed = 1;
  int climbSteps = 400;             // mutations tried per level
  int attemptsPerLevel = 12;        // fresh starts per level, as one budget for the run (count x this)
  std::size_t maxStates = 400000;   // full solver budget per level (keeps every level fast)
  std::size_t screenStates = 60000; // budget of the screening search per climb step
  int rings = -1;                   // interlocked cores planted per start; -1: by board area
  double barrierChance = 0.25;      // share of levels that get a moving barrier
  double ringChance = 0.85;         // share of starts seeded with a ring of four cars
  double keyChance = 0.12;          // share of levels with a key on the path of their solution
  std::string namePrefix = "gen";   // levels are named PREFIX-NNN
};

struct GeneratedLevel {
  Level level;
  LevelRating rating;
};

// Where a run stands, for a progress bar: levels made and asked for, candidates rejected
// (not confirmed by the full solver, too shallow, or already known), and the most asides so far.
struct GeneratorProgress {
  int made = 0, count = 0, rejected = 0, bestAsides = 0;
};

// `kinds` gives the car and obstacle kinds (the levels keep pointers to them);
// `known` holds CanonicalKey()s to avoid and receives those of the new levels;
// `progress` is called after each attempt. The result is in SawtoothOrder; it holds fewer
// than `count` levels when the attempts ran out.
std::vector<GeneratedLevel> GenerateLevels(const LevelDatabase& kinds, const GeneratorOptions& options,
                                           std::set<std::string>& known,
                                           const std::function<void(const GeneratorProgress&)>& progress = {});

// Orders rated levels into the sawtooth: in every five, three rising levels, then a peak
// from the hardest fifth, then a breather from the easiest fifth (each group rising).
void SawtoothOrder(std::vector<GeneratedLevel>& levels);
