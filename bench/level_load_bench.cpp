// Loading the level database at start: parsing levels.json against reading its compact
// form (with the hash of the JSON bytes that decides whether it may be used), for the
// shipped levels and for a synthetic database of five times as many (1 000 and more).
#include <benchmark/benchmark.h>

#include <string>

#include "level/level_database_compact.h"
#include "level/level_database_loader.h"
#include "level/level_database_writer.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

// The shipped database's JSON, with its levels repeated `copies` times under new names.
std::string DatabaseText(int copies) {
  LevelDatabaseLoad load = ReadLevelDatabase(engine::Files::Join(UNPARK_SOURCE_ASSETS, "levels.json"));
  const std::vector<Level> shipped = load.database.levels;
  for (int copy = 1; copy < copies; ++copy)
    for (Level level : shipped) {
      level.name += "-copy" + std::to_string(copy);
      load.database.levels.push_back(std::move(level));
    }
  return WriteLevelDatabase(load.database);
}

// Parsing the JSON, as the game did at every start.
void BM_LevelDatabaseJson(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const std::string json = DatabaseText(static_cast<int>(state.range(0)));
  int levels = 0;
  for (auto _ : state) {
    LevelDatabaseLoad load = ParseLevelDatabase(json, "levels.json");
    levels = load.database.LevelsCount();
  }
  state.counters["levels"] = benchmark::Counter(levels);
  state.counters["file_KB"] = benchmark::Counter(static_cast<double>(json.size()) / 1000.0);
}
BENCHMARK(BM_LevelDatabaseJson)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// Reading the compact form and hashing the JSON bytes it must match, as the game does now
// (each in its own benchmark: the JSON parse's many small frees would otherwise be paid
// by the next large allocation here).
void BM_LevelDatabaseCompact(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const std::string json = DatabaseText(static_cast<int>(state.range(0)));
  const std::string compact =
      WriteCompactLevelDatabase(ParseLevelDatabase(json, "levels.json").database, LevelSourceHash(json));
  int levels = 0;
  for (auto _ : state) {
    LevelDatabase db;
    std::uint64_t hash = 0;
    if (!ReadCompactLevelDatabase(compact, db, hash, nullptr) || hash != LevelSourceHash(json))
      state.SkipWithError("the compact form did not read back");
    levels = db.LevelsCount();
  }
  state.counters["levels"] = benchmark::Counter(levels);
  state.counters["file_KB"] = benchmark::Counter(static_cast<double>(compact.size()) / 1000.0);
}
BENCHMARK(BM_LevelDatabaseCompact)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
