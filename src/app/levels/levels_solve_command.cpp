// unpark-levels solve: the minimum swipes of each level, the solution and the effort,
// optionally written back into the file as each level's par.
#include <chrono>

#include <nlohmann/json.hpp>

#include "app/levels/levels_commands.h"
#include "level/board_grid.h"
#include "level/level_database_writer.h"
#include "level/level_solver.h"
#include "platform/files.h"

namespace {

// Solves the chosen levels one after another and builds a text and a JSON account of each, of
// which one is printed. The exit status keeps the worst result seen: 0 when all is well, 1 for an
// unsolvable level, 2 for an error or a search that gave up. New pars are collected in the loaded
// database during the loop and written once, after the report is out.
const char* StatusName(SolverResult::Status s) {
  switch (s) {
    case SolverResult::Status::Solved:
      return "solved";
    case SolverResult::Status::Unsolvable:
      return "unsolvable";
    case SolverResult::Status::GaveUp:
      return "gave up";
  }
  return "?";
}

}  // namespace

int SolveCommand(const CommandLine& cl, ToolIo io) {
  const std::string& file = cl.files[0];
  LevelDatabaseLoad load = LoadAndReport(file, io);
  // Load errors set the status to 2 at once, but the levels that did load are still solved.
  int status = load.HasErrors() ? 2 : 0;
  std::vector<int> which;  // database indices to solve
  if (cl.Has("--level")) {
    const int wanted = ParseInt(cl.Get("--level"), "--level", 0, 1000000);
    // --level counts as the file does, while the database holds just the loaded levels. With
    // fileIndex {0, 2}, level 2 is found at database position 1 and level 1 is refused.
    const auto it = std::find(load.fileIndex.begin(), load.fileIndex.end(), wanted);
    if (it == load.fileIndex.end()) {
      io.err << "error: " << file << ": level " << wanted << ": no such valid level\n";
      return 2;
    }
    which.push_back(static_cast<int>(it - load.fileIndex.begin()));
  } else {
    for (int i = 0; i < load.database.LevelsCount(); ++i) which.push_back(i);
  }
  const bool json = cl.Has("--json");
  nlohmann::json report = {{"file", file}, {"levels", nlohmann::json::array()}};
  bool parChanged = false;
  for (int i : which) {
    // A reference, so that a par set below reaches the database written at the end.
    Level& level = load.database.levels[static_cast<std::size_t>(i)];
    const int index = load.fileIndex[static_cast<std::size_t>(i)];
    BoardGrid grid;
    std::string error;
    // A level that cannot become a grid gets no entry in the report; the error goes to err and the
    // loop carries on.
    if (!BoardGrid::FromLevel(level, grid, &error)) {
      io.err << "error: " << file << ": level " << index << ": " << error << "\n";
      status = 2;
      continue;
    }
    // The clock covers the search alone, not the building of the grid.
    const auto start = std::chrono::steady_clock::now();
    // With a key, an optimal solution that takes it when there is one.
    const SolverResult r = SolveBoardPreferringKey(grid, grid.Initial(), level.containsKey);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    nlohmann::json entry = {{"index", index},       {"name", level.name},  {"status", StatusName(r.status)},
                            {"states", r.expanded}, {"stored", r.stored}, {"milliseconds", ms},
                            {"cars", grid.CarCount()}};
    // A par of zero counts as not recorded: the field is left out here, and no mismatch is
    // reported below.
    if (level.par > 0) entry["recordedPar"] = level.par;
    std::string line = "level " + std::to_string(index) + " \"" + level.name + "\": ";
    if (r.Solved()) {
      entry["par"] = r.Swipes();
      nlohmann::json moves = nlohmann::json::array();
      // The solution is replayed from the start, because the cells moved, leaving and the key come
      // from the result of Apply. Nothing else in the loop changes `s`, so the replay relies on
      // Apply to carry it forward.
      BoardGrid::State s = grid.Initial();
      std::string steps;
      for (const BoardGrid::Move& m : r.moves) {
        const BoardGrid::Result result = grid.Apply(s, m);
        const bool leaves = result.outcome == BoardGrid::Outcome::Leaves;
        moves.push_back({{"car", m.car}, {"dir", ToString(m.direction)}, {"cells", result.cells},
                         {"leaves", leaves}, {"key", result.passesKey}});
        steps += "  car " + std::to_string(m.car) + " " + ToString(m.direction) +
                 (leaves ? " (leaves)" : " (" + std::to_string(result.cells) + " cells)") +
                 (result.passesKey ? " takes the key" : "") + "\n";
      }
      entry["solution"] = moves;
      line += "par " + std::to_string(r.Swipes()) + ", " + std::to_string(grid.CarCount()) + " cars, " +
              std::to_string(r.expanded) + " states searched\n" + steps;
      // With 9 recorded and 8 found, --update-par stores 8; without it the difference is an error
      // and the status becomes 2. A level with no recorded par is filled in by --update-par and
      // otherwise passes without a message.
      if (level.par != r.Swipes()) {
        if (cl.Has("--update-par")) {
          level.par = r.Swipes();
          parChanged = true;
        } else if (level.par > 0) {
          io.err << "error: " << file << ": level " << index << ": par " << level.par << " recorded, the minimum is "
                 << r.Swipes() << "\n";
          status = 2;
        }
      }
    } else {
      line += std::string(StatusName(r.status)) + " (" + std::to_string(r.expanded) + " states searched)\n";
      if (r.status == SolverResult::Status::GaveUp) {
        io.err << "error: " << file << ": level " << index << ": the search gave up after " << r.stored
               << " states\n";
      }
      // The maximum keeps an earlier 2 from being lowered to 1 by a later unsolvable level.
      status = std::max(status, r.status == SolverResult::Status::GaveUp ? 2 : 1);
    }
    if (json) {
      report["levels"].push_back(entry);
    } else {
      io.out << line;
    }
  }
  if (json) io.out << report.dump(2) << "\n";
  if (parChanged) {
    // Writing back only a file that loaded whole, so that nothing in it is lost.
    if (load.HasErrors()) {
      io.err << "error: " << file << ": not updated, it has errors\n";
      return 2;
    }
    std::string error;
    if (!engine::Files::WriteAtomic(file, WriteLevelDatabase(load.database), &error)) {
      io.err << "error: " << file << ": " << error << "\n";
      return 2;
    }
    // Goes to err, so that standard output holds nothing but the report and --json stays
    // parseable.
    io.err << file << ": par updated\n";
  }
  return status;
}
