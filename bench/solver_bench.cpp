// The level solver on the shipped database: states searched per second on each of the
// deepest shipped levels (the ones that need most states) and over all of them (their
// median beside the total), the lane-mask solver against the solver that probes swipes
// cell by cell (probe_solver.h) in the same run, and the in-game hint at the deepest level:
// its search run at once, in the slices it takes per frame, and through the game's frames
// (the longest frame's work while it thinks, the figure a player feels).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#include "frame_runner.h"
#include "probe_solver.h"

#include "board/level_objects_spawner.h"
#include "board/live_board.h"
#include "game/game_controller.h"
#include "game/hint_controller.h"
#include "game/level_controller.h"
#include "level/board_grid.h"
#include "level/level_database_loader.h"
#include "level/level_solver.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "scene/game_scene.h"
#include "screens/help_buttons.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// A stretch of work timed on the wall clock and on the process's processor time: on this
// shared machine a slice can be preempted, which the wall clock counts and the processor
// time does not.
struct Stretch {
  Clock::time_point wall = Clock::now();
  std::clock_t cpu = std::clock();
  double WallMs() const { return 1000.0 * Seconds(wall); }
  double CpuMs() const { return 1000.0 * static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC; }
};

// The longest and the mean of a run of stretches.
struct Longest {
  double wall = 0, cpu = 0, total = 0;
  std::size_t count = 0;
  void Add(const Stretch& s) {
    const double ms = s.WallMs();
    wall = std::max(wall, ms);
    cpu = std::max(cpu, s.CpuMs());
    total += ms;
    ++count;
  }
  void Report(benchmark::State& state, const char* what) const {
    state.counters[std::string("longest ") + what + " ms"] = wall;
    state.counters[std::string("longest ") + what + " cpu ms"] = cpu;
    state.counters[std::string("mean ") + what + " ms"] = total / static_cast<double>(std::max<std::size_t>(count, 1));
    state.counters["frames"] = static_cast<double>(count) / static_cast<double>(state.iterations());
  }
};

struct Board {
  std::string name;
  BoardGrid grid;
  bool key = false;         // the level has a key (the hint prefers to take it)
  std::size_t states = 0;   // the plain search's expanded states from the start
};

struct Shipped {
  LevelDatabase db;
  std::vector<Board> boards;
  std::vector<std::size_t> deepest;  // the boards that need most states, most first
  std::size_t hint = 0;              // of them, the one whose hint search expands most
};

constexpr std::size_t kDeepest = 8;

const Shipped& Levels() {
  static const Shipped shipped = [] {
    Shipped s;
    s.db = ReadLevelDatabase(std::string(UNPARK_SOURCE_ASSETS) + "/levels.json").database;
    for (const Level& level : s.db.levels) {
      Board b{level.name, {}, level.containsKey, 0};
      if (!BoardGrid::FromLevel(level, b.grid)) continue;
      b.states = SolveBoard(b.grid).expanded;
      s.boards.push_back(std::move(b));
    }
    for (std::size_t i = 0; i < s.boards.size(); ++i) s.deepest.push_back(i);
    std::sort(s.deepest.begin(), s.deepest.end(),
              [&](std::size_t a, std::size_t b) { return s.boards[a].states > s.boards[b].states; });
    s.deepest.resize(std::min(kDeepest, s.deepest.size()));
    std::size_t most = 0;
    for (std::size_t i : s.deepest) {
      const Board& b = s.boards[i];
      KeyPreferringSearch search(b.grid, b.grid.Initial(), b.key);
      std::size_t states = 0;
      while (!search.Step(1000)) states += 1000;
      if (states >= most) {
        most = states;
        s.hint = i;
      }
    }
    return s;
  }();
  return shipped;
}

// One of the deepest boards, solved from its start.
void SolveShippedLevel(benchmark::State& state, std::size_t board) {
  const Board& b = Levels().boards[board];
  std::size_t states = 0;
  for (auto _ : state) {
    const SolverResult r = SolveBoard(b.grid);
    benchmark::DoNotOptimize(r.moves.data());
    states += r.expanded;
  }
  state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
  state.SetLabel(std::to_string(b.grid.CarCount()) + " cars, " + std::to_string(b.states) + " states");
}

// Every shipped level: the states per second of all of them together and the median of
// the levels' own rates (levels of fewer than 1 000 states are left out of the median:
// their few microseconds say more about the clock than the solver).
void SolveAllShippedLevels(benchmark::State& state) {
  const Shipped& s = Levels();
  std::vector<double> seconds(s.boards.size(), 0.0);
  std::size_t states = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < s.boards.size(); ++i) {
      const Clock::time_point start = Clock::now();
      states += SolveBoard(s.boards[i].grid).expanded;
      seconds[i] += Seconds(start);
    }
  }
  std::vector<double> rates;
  for (std::size_t i = 0; i < s.boards.size(); ++i) {
    if (s.boards[i].states < 1000) continue;
    rates.push_back(static_cast<double>(s.boards[i].states) * static_cast<double>(state.iterations()) / seconds[i]);
  }
  if (!rates.empty()) {
    std::nth_element(rates.begin(), rates.begin() + static_cast<std::ptrdiff_t>(rates.size() / 2), rates.end());
    state.counters["median states/s"] = rates[rates.size() / 2];
  }
  state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
  state.counters["levels"] = static_cast<double>(s.boards.size());
}
BENCHMARK(SolveAllShippedLevels)->Unit(benchmark::kMillisecond);

// Both solvers on the deepest level, alternating in each iteration: states per second of
// each and the lane masks' speed-up (the same states are searched, so it is a time ratio).
void LaneMasksAgainstProbing(benchmark::State& state) {
  const Shipped& s = Levels();
  if (s.boards.empty()) return state.SkipWithError("no shipped levels");
  const BoardGrid& grid = s.boards[s.deepest[0]].grid;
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
  state.SetLabel(s.boards[s.deepest[0]].name);
}
BENCHMARK(LaneMasksAgainstProbing)->Unit(benchmark::kMillisecond);

// The in-game hint's search at the deepest hint's level start, its key waiting: the
// optimal solutions that take the key preferred, within the hint's state budget.
void HintAtDeepestLevel(benchmark::State& state) {
  const Shipped& s = Levels();
  if (s.boards.empty()) return state.SkipWithError("no shipped levels");
  const Board& b = s.boards[s.hint];
  SolverOptions options;
  options.maxStates = HintController::kMaxStates;
  for (auto _ : state) {
    const SolverResult r = SolveBoardPreferringKey(b.grid, b.grid.Initial(), b.key, options);
    benchmark::DoNotOptimize(r.moves.data());
  }
  state.SetLabel(b.name);
}
BENCHMARK(HintAtDeepestLevel)->Unit(benchmark::kMillisecond);

// The same search in the slices the game runs, a player's (range(0) 1: bounded by
// HintController::kSliceSeconds) or a driver's (0: kSliceStates a frame): the longest
// slice (wall clock and processor time) and the mean, and the frames it takes.
void HintSlicesAtDeepestLevel(benchmark::State& state) {
  const Shipped& s = Levels();
  if (s.boards.empty()) return state.SkipWithError("no shipped levels");
  const Board& b = s.boards[s.hint];
  SolverOptions options;
  options.maxStates = HintController::kMaxStates;
  Longest slices;
  for (auto _ : state) {
    KeyPreferringSearch search(b.grid, b.grid.Initial(), b.key, options);
    for (bool done = false; !done;) {
      const Stretch slice;
      done = HintController::SearchSlice(search, state.range(0) != 0);
      slices.Add(slice);
    }
    benchmark::DoNotOptimize(search.Result().moves.data());
  }
  slices.Report(state, "slice");
  state.SetLabel(b.name);
}
BENCHMARK(HintSlicesAtDeepestLevel)->ArgName("player")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The hint button pressed inside a frame, as a player's tap is: why it showed no hint at once.
struct HintPress {
  std::string why;
};
engine::Routine Press(HintPress& press) {
  if (HelpButtons::instance->HintButton(nullptr, &press.why)) press.why = "the hint came without a search";
  co_return;
}

// The hint through the game at the deepest hint's level: the button pressed once the board
// is at rest, then a player's frames (their time measured as they run) from the press's
// (its first slice) to the one the hint shows in. Counters: the longest frame's work (wall clock and processor
// time), the mean, and the frames it took. Whether the game offers the level's key decides
// if the key's search runs too.
void HintFramesAtDeepestLevel(benchmark::State& state) {
  const Shipped& s = Levels();
  if (s.boards.empty()) return state.SkipWithError("no shipped levels");
  engine::Log::SetEcho(false);
  engine::App app(bench::BenchAppConfig());
  engine::Screen::SetSize(1080, 1920);
  GameScene::Launch();
  app.Frame(1.0f / 60.0f);
  // The game's own records: its cars are matched to them by their kinds.
  const Level* level = GameController::LevelDatabase().FindLevel(s.boards[s.hint].name);
  if (level == nullptr) return state.SkipWithError("the game has no such level");
  GameController::SetStartStage(false);
  Longest frames;
  for (auto _ : state) {
    LevelController::InitLevel(*level);
    const auto ready = [level] {
      return HelpButtons::instance->Shown() && LiveBoard::AtRest() &&
             LevelObjectsSpawner::MovablesCount() == static_cast<int>(level->movableObjects.size());
    };
    for (int i = 0; i < 600 && !ready(); ++i) app.Frame(1.0f / 60.0f);
    if (!HelpButtons::instance->Shown()) return state.SkipWithError("the hint button is not on screen");
    HintPress press;
    HelpButtons::instance->StartRoutine(Press(press));
    for (int i = 0; i < 100000 && (press.why.empty() || HelpButtons::instance->HintPending()); ++i) {
      const Stretch frame;
      app.Frame(1.0f / 60.0f, true);
      if (!press.why.empty()) frames.Add(frame);
    }
    if (press.why != HintController::kThinking) return state.SkipWithError(("no search: " + press.why).c_str());
    if (HelpButtons::instance->HintPending()) return state.SkipWithError("the hint did not come");
  }
  frames.Report(state, "frame");
  state.SetLabel(s.boards[s.hint].name);
}
// One iteration: the hint keeps the solution it found, so a second press would not search.
BENCHMARK(HintFramesAtDeepestLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

// Baseline: probing every move of the deepest level's start, the work inside one expansion.
void ProbeEveryMoveOfOneState(benchmark::State& state) {
  const Shipped& s = Levels();
  if (s.boards.empty()) return state.SkipWithError("no shipped levels");
  const BoardGrid& grid = s.boards[s.deepest[0]].grid;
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

// The deepest levels are only known once the database is read, so their benchmarks are
// registered here.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (std::size_t board : Levels().deepest) {
    benchmark::RegisterBenchmark(("SolveShippedLevel/" + Levels().boards[board].name).c_str(), SolveShippedLevel, board)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
