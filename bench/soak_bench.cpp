// The long soak: thousands of shipped levels played to their end through the headless
// driver (solution swipes, the level-complete tap, chest rooms, interstitials), with the
// process's resident memory and the heap in use sampled along the way. It reports
// whether both stay flat over the second half (runs of 2000 levels or more) and whether
// anything logged an error or a level could not be played; the exit status is 1 then.
// Not a default test: CTest runs a short smoke of it (label "bench"); a manual run gives
// the figures (docs/sim.md).
//
//   soak_bench [--levels N]     (default 5000)
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/meta_driver.h"
#include "app/sim/services_driver.h"
#include "app/sim/sim_driver.h"
#include "board/level_objects_spawner.h"
#include "board/live_board.h"
#include "board/movable_controller.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "level/board_grid.h"
#include "level/level_solver.h"
#include "meta/chest_room_controller.h"
#include "meta/store_ui_controller.h"
#include "platform/files.h"
#include "platform/log.h"
#include "screens/game_ui_controller.h"
#include "screens/ui_controller.h"
#include "screens/ui_touch_handler.h"

namespace {

using nlohmann::json;

constexpr int kLevelsToJudge = 2000;  // twice the shipped database

double ResidentMiB() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double HeapMiB() { return static_cast<double>(::mallinfo2().uordblks) / (1024.0 * 1024.0); }

struct Soak {
  SimDriver& sim;
  int errors = 0, stuck = 0, chestRooms = 0, interstitials = 0;
  bool inChestRoom = false;
  std::vector<std::string> firstErrors;

  void Command(const char* line) { sim.Handle(line); }

  // Runs frames until `done` (at most `seconds`); false on time out.
  template <class Done>
  bool Until(Done done, float seconds) {
    for (int frames = static_cast<int>(seconds * 60.0f); frames > 0; --frames) {
      if (done()) return true;
      sim.Step(1);
    }
    return done();
  }

  // What stands between the player and the board: an interstitial, the chest room, a
  // store a chest's skin opened. True when something was dealt with.
  bool ClearScreens() {
    const bool roomOpen = Korvane::UI::ChestRoomController::IsChestRoomOpened();
    chestRooms += roomOpen && !inChestRoom ? 1 : 0;
    inChestRoom = roomOpen;
    if (roomOpen) {
      MetaDriver::SpendKeyOrCloseChestRoom();
      sim.Step(10);
      return true;
    }
    if (ServicesDriver::AdsState()["interstitialShowing"].get<bool>()) {
      ++interstitials;
      Command(R"({"cmd":"press","name":"AdsDummyCanvas/Interstitial/CloseInterstitialButton"})");
      return true;
    }
    if (Korvane::UI::StoreUIController::IsOpen()) {
      Command(R"({"cmd":"press","name":"StoreCanvas/SafeArea/CloseHolder/Close"})");
      sim.Step(30);
      return true;
    }
    return false;
  }

  // Plays the level on the board by the solver's moves, one swipe after the car before
  // has settled; false when the board does not come out as solved.
  bool PlaySolution(const Level& level) {
    BoardGrid grid;
    if (!BoardGrid::FromLevel(level, grid)) return false;
    BoardGrid::State state;
    if (!Until([&] { return LiveBoard::Read(level, grid, state); }, 5.0f)) return false;
    const SolverResult solution = SolveBoard(grid, state, SolverOptions{});
    if (!solution.Solved()) return false;
    for (const BoardGrid::Move& move : solution.moves) {
      MovableController* car = LiveBoard::CarOfRecord(level, move.car);
      if (car == nullptr) return false;
      Until([car] { return car->IsInteractable(); }, 2.0f);
      const auto& cars = LevelObjectsSpawner::Movables();
      const auto index = std::find(cars.begin(), cars.end(), car) - cars.begin();
      sim.Handle(json({{"cmd", "swipe"}, {"car", index}, {"dir", ToString(move.direction)}}).dump());
      if (!Until([] { return LiveBoard::AtRest(); }, 8.0f)) return false;
    }
    return true;
  }

  // One level from its start to the next level on the board.
  void PlayLevel() {
    const Level* level = LevelController::CurrentLevel();
    if (GameController::StartStage()) Command(R"({"cmd":"tap","x":540,"y":300})");
    Until([] { return UITouchHandler::Enabled() && LevelController::IsPlaying(); }, 4.0f);
    if (level != nullptr && !PlaySolution(*level) && !GameController::WinStage()) {
      ++stuck;
      if (GameUIController* hud = UIController::GameUI()) hud->OnSkipVideo(true);
    }
    // The win panel, the coins, the tap that goes on; then whatever comes between.
    for (int guard = 0; guard < 60 * 60 && LevelController::CurrentLevel() == level; ++guard) {
      if (ClearScreens()) continue;
      if (GameController::WinStage() && UITouchHandler::Enabled()) Command(R"({"cmd":"tap","x":540,"y":300})");
      sim.Step(1);
    }
    for (int guard = 0; guard < 20 && ClearScreens(); ++guard) {
    }
    for (const engine::LogLine& line : engine::Log::Take())
      if (line.level == engine::LogLevel::Error) {
        ++errors;
        if (firstErrors.size() < 5) firstErrors.push_back(line.text);
      }
  }
};

}  // namespace

int main(int argc, char** argv) {
  int levels = 5000;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--levels") levels = std::max(1, std::atoi(argv[i + 1]));
  engine::Log::SetEcho(false);
  // The process's own directories, empty at the start (a number reused by a later process
  // must not hand it an earlier run's saves) and gone at the end: the guard outlives the
  // driver, whose teardown saves the store once more.
  struct Directories {
    std::string data = "/tmp/unpark-soak-" + std::to_string(::getpid());
    void Remove() const {
      std::error_code ignored;
      std::filesystem::remove_all(data, ignored);
      std::filesystem::remove_all(data + "-store", ignored);
    }
    ~Directories() { Remove(); }
  } directories;
  directories.Remove();
  const std::string& data = directories.data;
  engine::Files::CreateDirectories(data);
  engine::Files::WriteAtomic(data + "/prefs.json", R"({"int":{"GDPR":0},"float":{},"string":{}})");
  SimOptions options;
  options.dataDir = data;
  options.clock = 1.7e9;
  options.seed = 7;
  SimDriver sim(options);
  sim.Launch();
  sim.Step(140);  // the opening zoom and the start panel
  Soak soak{sim};

  // Ten samples, one after each tenth of the run. The first half is the warm-up: the
  // shipped database's levels grow in size (and the pools and the solver's tables with
  // them) over its first pass, about 1000 levels; the second half must add nothing.
  const int every = std::max(1, levels / 10);
  std::vector<double> resident, heap;
  for (int played = 1; played <= levels; ++played) {
    soak.PlayLevel();
    if (played % every == 0 && resident.size() < 10) {
      resident.push_back(ResidentMiB());
      heap.push_back(HeapMiB());
    }
  }
  // Flat: neither grows by more than 1 MiB over the second half (a leak of one small
  // object a level comes to more over thousands of levels). A short run (the CTest
  // smoke) is too short to judge; it checks the play and the log.
  auto growth = [](const std::vector<double>& samples) {
    if (samples.size() < 2) return 0.0;
    const std::size_t half = samples.size() / 2 - 1;
    return *std::max_element(samples.begin() + static_cast<long>(half), samples.end()) - samples[half];
  };
  const double residentGrowth = growth(resident), heapGrowth = growth(heap);
  const bool judged = levels >= kLevelsToJudge;
  const bool flat = !judged || (residentGrowth <= 1.0 && heapGrowth <= 1.0);
  std::printf("levels %d, counter %d, stuck %d, chest rooms %d, interstitials %d, errors %d\n", levels,
              GameController::CurrentLevelId(), soak.stuck, soak.chestRooms, soak.interstitials, soak.errors);
  std::printf("resident MiB:");
  for (double v : resident) std::printf(" %.1f", v);
  std::printf("\nheap in use MiB:");
  for (double v : heap) std::printf(" %.2f", v);
  std::printf("\nsecond half: resident %+.2f MiB, heap %+.2f MiB: %s\n", residentGrowth, heapGrowth,
              !judged ? "too short to judge" : flat ? "flat" : "GROWING");
  for (const std::string& line : soak.firstErrors) std::printf("error: %s\n", line.c_str());
  return flat && soak.errors == 0 && soak.stuck == 0 ? 0 : 1;
}
