// Small level databases for tests: the standard kinds plus the levels a test writes.
#pragma once

#include <string>

#include "level/level_database_loader.h"

namespace level_testing {

// A database text with car kinds car_1x2, car_1x3, lorry_2x3, obstacle kinds cone (1x1),
// block (1x2), barrier (1x2, moving), two skins each, and `levels` (a JSON array body).
// The cars and the block take the default look, the lorry and the cone name theirs, and
// the barrier's look follows from "moving".
inline std::string Database(const std::string& levels) {
  return R"({
  "movableObjects": [
    {"name": "car_1x2", "size": [1, 2], "movablePrefab": ["Car_1x2_skin0", "Car_1x2_skin1"]},
    {"name": "car_1x3", "size": [1, 3], "movablePrefab": ["Car_1x3_skin0", "Car_1x3_skin1"]},
    {"name": "lorry_2x3", "size": [2, 3], "model": "lorry", "movablePrefab": ["Lorry_2x3_skin0", "Lorry_2x3_skin1"]}
  ],
  "obstacles": [
    {"name": "cone", "size": [1, 1], "model": "cone", "obstaclePrefab": ["Cone_env9", "Cone_env10"]},
    {"name": "block", "size": [1, 2], "obstaclePrefab": ["Block_env9", "Block_env10"]},
    {"name": "barrier", "size": [1, 2], "moving": true, "obstaclePrefab": ["Barrier_env9", "Barrier_env10"]}
  ],
  "levels": [
)" + levels + "\n  ]\n}\n";
}

// Parses a database made by Database(); the test fails on any issue unless allowed.
inline LevelDatabaseLoad Load(const std::string& levels) { return ParseLevelDatabase(Database(levels), "test.json"); }

}  // namespace level_testing
