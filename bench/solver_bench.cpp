// The level solver on the shipped database: states searched per second, the time for
// the hardest shipped level (the one that needs most states), and for all of them, and the
// in-game hint's search there. The lane-mask solver is read against the solver that probes
// swipes cell by cell (probe_solver.h) in the same run, and the per-state cost against the
// move generation of one state, measured alike.
#include <benchmark/benchmark.h>

#include <chrono>

#include "probe_solver.h"

#include "game/hint_controller.h"
#include "level/board_grid.h"
#include "level/level_database_loader.h"
#include "level/level_solver.h"

namespace {

struct Shipped {
  LevelDatabase db;
  std::vector<BoardGrid> grids;
  std::vector<std::string> names;
  std::size_t hardest = 0;  // index into grids
};

const Shipped& Levels() {
  static const Shipped shipped = [] {
    Shipped s;
    s.db = ReadLevelDatabase(std::string(UNPARK_SOURCE_ASSETS) + "/levels.json").database;
    std::size_t most = 0;
    for (const Level& level : s.db.levels) {
      BoardGrid grid;
      if (!BoardGrid::FromLevel(level, grid)) continue;
      const std::size_t states = SolveBoard(grid).expanded;
      if (states > most) {
        most = states;
        s.hardest = s.grids.size();
      }
      s.grids.push_back(grid);
      s.names.push_back(level.name);
    }
    return s;
  }();
  return shipped;
}

void SolveHardestShippedLevel(benchmark::State& state) {
  const Shipped& s = Levels();
  if (s.grids.empty()) return state.SkipWithError("no shipped levels");
  const BoardGrid& grid = s.grids[s.hardest];
  std::size_t states = 0;
  for (auto _ : state) {
    const SolverResult r = SolveBoard(grid);
    benchmark::DoNotOptimize(r.moves.data());
    states += r.expanded;
  }
  state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
  state.SetLabel(s.names[s.hardest] + ", " + std::to_string(grid.CarCount()) + " cars");
}
BENCHMARK(SolveHardestShippedLevel)->Unit(benchmark::kMillisecond);

void SolveAllShippedLevels(benchmark::State& state) {
  const Shipped& s = Levels();
  std::size_t states = 0;
  for (auto _ : state) {
    for (const BoardGrid& grid : s.grids) states += SolveBoard(grid).expanded;
  }
  state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
  state.counters["levels"] = static_cast<double>(s.grids.size());
}
BENCHMARK(SolveAllShippedLevels)->Unit(benchmark::kMillisecond);

// Both solvers on the hardest level, alternating in each iteration: states per second of
// each and the lane masks' speed-up (the same states are searched, so it is a time ratio).
void LaneMasksAgainstProbing(benchmark::State& state) {
  const Shipped& s = Levels();
  if (s.grids.empty()) return state.SkipWithError("no shipped levels");
  const BoardGrid& grid = s.grids[s.hardest];
  using Clock = std::chrono::steady_clock;
  double lanes = 0, probing = 0;
  std::size_t states = 0;
  for (auto _ : state) {
    const Clock::time_point a = Clock::now();
    const SolverResult fast = SolveBoard(grid);
    const Clock::time_point b = Clock::now();
    const SolverResult slow = SolveBoardByProbe(grid);
    const Clock::time_point c = Clock::now();
    benchmark::DoNotOptimize(fast.moves.data());
    benchmark::DoNotOptimize(slow.moves.data());
    if (fast.Swipes() != slow.Swipes() || fast.expanded != slow.expanded) return state.SkipWithError("the solvers disagree");
    lanes += std::chrono::duration<double>(b - a).count();
    probing += std::chrono::duration<double>(c - b).count();
    states += fast.expanded;
  }
  state.counters["lane states/s"] = static_cast<double>(states) / lanes;
  state.counters["probe states/s"] = static_cast<double>(states) / probing;
  state.counters["speed-up"] = probing / lanes;
  state.SetLabel(s.names[s.hardest]);
}
BENCHMARK(LaneMasksAgainstProbing)->Unit(benchmark::kMillisecond);

// The in-game hint's search at the hardest level's start, with its key waiting: the
// optimal solutions that take the key preferred, within the hint's state budget.
void HintAtHardestShippedLevel(benchmark::State& state) {
  const Shipped& s = Levels();
  if (s.grids.empty()) return state.SkipWithError("no shipped levels");
  const BoardGrid& grid = s.grids[s.hardest];
  SolverOptions options;
  options.maxStates = HintController::kMaxStates;
  for (auto _ : state) {
    const SolverResult r = SolveBoardPreferringKey(grid, grid.Initial(), true, options);
    benchmark::DoNotOptimize(r.moves.data());
  }
  state.SetLabel(s.names[s.hardest]);
}
BENCHMARK(HintAtHardestShippedLevel)->Unit(benchmark::kMillisecond);

// The hint's search as the game runs it, one slice of HintController::kSliceStates per
// frame: the longest and the mean slice, and the frames it takes.
void HintSlicesAtHardestShippedLevel(benchmark::State& state) {
  const Shipped& s = Levels();
  if (s.grids.empty()) return state.SkipWithError("no shipped levels");
  const BoardGrid& grid = s.grids[s.hardest];
  SolverOptions options;
  options.maxStates = HintController::kMaxStates;
  using Clock = std::chrono::steady_clock;
  double longest = 0, total = 0;
  std::size_t slices = 0;
  for (auto _ : state) {
    KeyPreferringSearch search(grid, grid.Initial(), true, options);
    for (bool done = false; !done;) {
      const Clock::time_point a = Clock::now();
      done = search.Step(HintController::kSliceStates);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - a).count();
      longest = std::max(longest, ms);
      total += ms;
      ++slices;
    }
    benchmark::DoNotOptimize(search.Result().moves.data());
  }
  state.counters["longest slice ms"] = longest;
  state.counters["mean slice ms"] = total / static_cast<double>(slices);
  state.counters["frames"] = static_cast<double>(slices) / static_cast<double>(state.iterations());
  state.SetLabel(s.names[s.hardest]);
}
BENCHMARK(HintSlicesAtHardestShippedLevel)->Unit(benchmark::kMillisecond);

// Baseline: probing every move of the hardest level's start, the work inside one expansion.
void ProbeEveryMoveOfOneState(benchmark::State& state) {
  const Shipped& s = Levels();
  if (s.grids.empty()) return state.SkipWithError("no shipped levels");
  const BoardGrid& grid = s.grids[s.hardest];
  const BoardGrid::State start = grid.Initial();
  for (auto _ : state) {
    const BoardGrid::Bits occupied = grid.Occupancy(start);
    int moves = 0;
    for (int car = 0; car < grid.CarCount(); ++car) {
      for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right}) {
        moves += grid.Probe(start, occupied, {car, d}).outcome != BoardGrid::Outcome::Blocked;
      }
    }
    benchmark::DoNotOptimize(moves);
  }
}
BENCHMARK(ProbeEveryMoveOfOneState);

}  // namespace

BENCHMARK_MAIN();
