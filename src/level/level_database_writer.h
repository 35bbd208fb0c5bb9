// Writes a level database as the JSON text the loader reads, one placement per line so
// that content diffs stay readable. Used by the levels tool when it adds levels or
// records par; what it writes loads back to the same records.
#pragma once

#include <string>

#include "level/level_database.h"

std::string WriteLevelDatabase(const LevelDatabase& database);
// One level as a JSON object, indented for a place in the "levels" array.
std::string WriteLevel(const Level& level);
