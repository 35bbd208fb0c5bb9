// The level database in a compact binary form that the build derives from levels.json
// (tools/level_pack), so a start reads it without parsing JSON. The JSON stays the
// source: the compact file carries a hash of the JSON bytes it was made from and is used
// only for those very bytes; otherwise the JSON is read as before. Little-endian,
// versioned; every count and index is checked while reading.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "level/level_database.h"

// A 64-bit FNV-style hash of the JSON text (eight bytes a step): what ties a compact
// file to its source.
std::uint64_t LevelSourceHash(std::string_view json);

// The compact bytes of a database made from JSON text of hash `sourceHash`.
std::string WriteCompactLevelDatabase(const LevelDatabase& database, std::uint64_t sourceHash);
// Reads compact bytes; false with `error` set when they are not a compact level file of
// this version or are cut short. `sourceHash` is the hash stored in them.
bool ReadCompactLevelDatabase(std::string_view bytes, LevelDatabase& out, std::uint64_t& sourceHash,
                              std::string* error);

// The game's entry: the compact file at `compactPath` when it was made from the JSON at
// `jsonPath` (or when no JSON is there, as on the web page); else LoadLevelDatabase on
// the JSON, with one log line saying why the compact file was passed over (absent files
// are not worth a line).
LevelDatabase LoadLevels(const std::string& jsonPath, const std::string& compactPath);
