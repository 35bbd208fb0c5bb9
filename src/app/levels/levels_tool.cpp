// Command-line parsing and dispatch of unpark-levels, and the validate and stats commands.
#include "app/levels/levels_tool.h"

#include <charconv>
#include <cstdio>
#include <set>

#include "app/levels/levels_commands.h"
#include "level/board_grid.h"
#include "level/level_rating.h"
#include "level/level_solver.h"

namespace {

// Turns the words of an unpark-levels command line into one command call, and carries out the
// validate and stats commands. RunLevelsTool has Parse find the command in kCommands and sort the
// remaining words into files and options, then calls that row's function. A UsageError thrown
// while parsing or inside a command ends with the usage text and status 2. Both commands here load
// through LoadAndReport and build a BoardGrid per level: validate looks for cars that cannot leave
// and keys that cannot be taken, while stats rates each level and sums the ratings in BandSums.
constexpr const char* kUsage =
    "usage: unpark-levels validate FILE...\n"
    "       unpark-levels solve FILE [--level N] [--json] [--update-par]\n"
    "       unpark-levels generate --count N --seed S [--size WxH] [--cars A-B] [--min-par P]\n"
    "                              [--min-asides A] [--rings R] [--steps K] [--attempts T] [--max-states M]\n"
    "                              [--db FILE] [--out FILE | --append] [--name PREFIX]\n"
    "       unpark-levels stats FILE\n"
    "       unpark-levels merge --out FILE BASE EXTRA...\n";

// One row of the command table. Parse accepts only the options listed in the row, so a new option
// must be added here as well as read in the command.
struct CommandInfo {
  const char* name;
  int (*run)(const CommandLine&, ToolIo);
  std::set<std::string> valued;  // options that take a value
  std::set<std::string> flags;
  // Both bounds are inclusive; 0 and 0 means the command accepts no file words, as for generate.
  std::size_t minFiles, maxFiles;
};

const CommandInfo kCommands[] = {
    {"validate", ValidateCommand, {}, {}, 1, 1000000},
    {"solve", SolveCommand, {"--level"}, {"--json", "--update-par"}, 1, 1},
    {"generate",
     GenerateCommand,
     {"--count", "--seed", "--size", "--cars", "--min-par", "--min-asides", "--rings", "--db", "--out", "--name", "--steps",
      "--attempts", "--max-states"},
     {"--append"},
     0,
     0},
    {"stats", StatsCommand, {}, {}, 1, 1},
    {"merge", MergeCommand, {"--out"}, {}, 2, 1000},
};

// Throws UsageError on the first problem, so a returned CommandLine has known options and an
// allowed number of files. On return `info` points into the static table and stays valid.
CommandLine Parse(const std::vector<std::string>& args, const CommandInfo*& info) {
  if (args.empty()) throw UsageError{"no command"};
  info = nullptr;
  for (const CommandInfo& c : kCommands) {
    if (args[0] == c.name) info = &c;
  }
  if (info == nullptr) throw UsageError{"unknown command \"" + args[0] + "\""};
  CommandLine cl;
  cl.command = args[0];
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Searching from position 0 makes rfind a plain prefix test. A word with a single dash, such
    // as "-x", therefore counts as a file.
    if (a.rfind("--", 0) != 0) {
      cl.files.push_back(a);
    } else if (info->valued.count(a) != 0) {
      if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
      // The next word is taken as it is, even if it begins with "--", and the increment keeps the
      // loop from reading it again. `a` still refers to the option's own word, and a repeated
      // option keeps its last value.
      cl.options[a] = args[++i];
    } else if (info->flags.count(a) != 0) {
      cl.options[a] = "";
    } else {
      throw UsageError{"unknown option " + a + " for " + cl.command};
    }
  }
  if (cl.files.size() < info->minFiles) throw UsageError{cl.command + " needs a FILE"};
  if (cl.files.size() > info->maxFiles) throw UsageError{"too many files for " + cl.command};
  return cl;
}

// The precision comes from the argument: Fixed(2.25, 1) prints one decimal. The buffer holds 31
// characters and the terminator, and snprintf cuts longer text rather than overrunning it.
std::string Fixed(double v, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

// Fills with spaces after the text, or before it when `right` is set. Text at or over the width
// comes back uncut, so a long name pushes the rest of its row to the right; the early return also
// keeps the unsigned subtraction from wrapping.
std::string Pad(std::string s, std::size_t width, bool right = false) {
  if (s.size() >= width) return s;
  return right ? std::string(width - s.size(), ' ') + s : s + std::string(width - s.size(), ' ');
}

// The stats' key column: "-" without a key, "par" when an optimal solution takes it,
// "+N" when it costs N swipes more, "never", or "?" when a search gave up.
std::string KeyColumn(const KeyReach& key, const SolverResult& optimal) {
  switch (key.status) {
    case KeyReach::Status::NoKey:
      return "-";
    case KeyReach::Status::OnOptimal:
      return "par";
    case KeyReach::Status::OutOfTheWay:
      // The surplus over par: a key that takes 14 swipes on a level with par 12 shows as "+2".
      return "+" + std::to_string(key.swipes - optimal.Swipes());
    case KeyReach::Status::Never:
      // "never" is a statement about the key, so it is shown only if the level has a solution at
      // all.
      return optimal.Solved() ? "never" : "-";
    case KeyReach::Status::GaveUp:
      return "?";
  }
  return "?";
}

}  // namespace

std::string ShippedLevelDatabasePath() { return std::string(UNPARK_SOURCE_ASSETS) + "/levels.json"; }

int ParseInt(const std::string& text, const std::string& what, int min, int max) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars skips no blanks and stops at the first character that is no digit, so "12x" yields
  // 12 with `end` short of the text's end and is refused. Empty text and numbers too large for an
  // int are caught through `ec`.
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    throw UsageError{what + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", not \"" + text + "\""};
  }
  return value;
}

// Prints every issue but still returns the load, errors included. The caller has to ask
// HasErrors() and set its own status.
LevelDatabaseLoad LoadAndReport(const std::string& path, ToolIo io) {
  LevelDatabaseLoad load = ReadLevelDatabase(path);
  for (const Korvane::DataIssue& issue : load.issues) {
    io.err << (issue.IsError() ? "error: " : "warning: ") << issue.Text(false) << "\n";
  }
  return load;
}

int RunLevelsTool(const std::vector<std::string>& args, ToolIo io) {
  try {
    const CommandInfo* info = nullptr;
    const CommandLine cl = Parse(args, info);
    // `info` is set here, because Parse throws if it finds no command. The call stays inside the
    // try block so that a UsageError from a command, for example through ParseInt, also prints the
    // usage.
    return info->run(cl, io);
  } catch (const UsageError& e) {
    io.err << "error: " << e.message << "\n" << kUsage;
    return 2;
  }
}

int ValidateCommand(const CommandLine& cl, ToolIo io) {
  // One status for all files: it starts at 0 and can only become 2, so a bad file makes the whole
  // run fail.
  int status = 0;
  for (const std::string& file : cl.files) {
    const LevelDatabaseLoad load = LoadAndReport(file, io);
    const LevelDatabase& db = load.database;
    // The key rule never offers a key at level counter 0, so a key there is lost work.
    if (!load.fileIndex.empty() && load.fileIndex[0] == 0 && db.levels[0].containsKey) {
      io.err << "warning: " << file << ": level 0: a key on the first level is never offered\n";
    }
    for (int i = 0; i < db.LevelsCount(); ++i) {
      const Level& level = *db.GetLevel(i);
      // Messages name a level by its index in the file, which can differ from its index `i` in the
      // loaded database.
      const std::string where = file + ": level " + std::to_string(load.fileIndex[static_cast<std::size_t>(i)]);
      BoardGrid grid;
      if (!BoardGrid::FromLevel(level, grid)) continue;
      // A car with obstacles on both sides of its lane never leaves: the level never ends.
      bool walledIn = false;
      for (int car = 0; car < grid.CarCount(); ++car) {
        if (!grid.WalledIn(car)) continue;
        io.err << "error: " << where << ": car " << car << " can never leave: obstacles stand in its lane on both sides\n";
        walledIn = true;
        status = 2;
      }
      // The key test needs a solution to compare with, and a walled-in car rules one out, so the
      // costly search is skipped.
      if (!level.containsKey || walledIn) continue;
      // A key no car drives over on the way out can never be taken.
      const SolverResult optimal = SolveBoard(grid);
      if (!optimal.Solved()) continue;  // solve reports it
      const KeyReach key = ReachKey(grid, optimal);
      const std::string cell = "(" + std::to_string(level.keyPosition.x) + ", " + std::to_string(level.keyPosition.y) + ")";
      // Only a key that cannot be taken is an error. A key that costs extra swipes, or a search
      // that gave up, is a warning and leaves the status alone.
      if (key.status == KeyReach::Status::Never) {
        io.err << "error: " << where << ": keyPosition: no solution drives over the key's cell " << cell << "\n";
        status = 2;
      } else if (key.status == KeyReach::Status::OutOfTheWay) {
        io.err << "warning: " << where << ": keyPosition: no optimal solution drives over the key's cell " << cell
               << "; the fewest swipes that take it are " << key.swipes << ", par " << optimal.Swipes() << "\n";
      } else if (key.status == KeyReach::Status::GaveUp) {
        io.err << "warning: " << where << ": keyPosition: the search for a solution taking the key gave up\n";
      }
    }
    if (load.HasErrors()) status = 2;
    io.out << file << ": " << db.LevelsCount() << " levels loaded" << (status != 0 ? ", errors above" : ", all valid")
           << "\n";
  }
  return status;
}

namespace {

// Levels named PREFIX-NNN form the band PREFIX; the hand-made levels are each their own.
std::string BandOf(const std::string& name) {
  const std::size_t dash = name.rfind('-');
  if (dash == std::string::npos || dash + 1 == name.size()) return name;
  // Everything after the last dash must be a digit: "easy-012" gives "easy", while "left-turn" and
  // "easy-" stay whole and form bands of their own.
  for (std::size_t i = dash + 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return name;
  }
  return name.substr(0, dash);
}

// Holds sums and counts, not means; the division waits until the row is printed. Extra swipes of
// 0, 2 and 4 give levels 3, withAside 2, withThree 1, deepest 4 and asides 6, hence a mean of
// 2.00.
struct BandSums {
  std::string name;
  int levels = 0, withAside = 0, withThree = 0, deepest = 0;
  double asides = 0, randomMiss = 0, lookaheadMiss = 0, trapShare = 0, difficulty = 0;

  void Add(const LevelRating& r) {
    ++levels;
    // The comparison adds 1 or 0, which counts the levels that pass it.
    withAside += r.extraSwipes >= 1;
    withThree += r.extraSwipes >= 3;
    deepest = std::max(deepest, r.extraSwipes);
    asides += r.extraSwipes;
    randomMiss += r.randomMiss;
    lookaheadMiss += r.lookaheadMiss;
    trapShare += r.trapShare;
    difficulty += r.difficulty;
  }
};

std::string Percent(double share) { return std::to_string(static_cast<int>(share * 100.0 + 0.5)) + "%"; }

}  // namespace

int StatsCommand(const CommandLine& cl, ToolIo io) {
  const std::string& file = cl.files[0];
  const LevelDatabaseLoad load = LoadAndReport(file, io);
  int status = load.HasErrors() ? 2 : 0;
  // These widths are repeated in the level rows below, so a column must be changed in both places.
  io.out << Pad("#", 5) << Pad("name", 18) << Pad("size", 7) << Pad("cars", 6, true) << Pad("walls", 7, true)
         << Pad("key", 7, true) << Pad("par", 5, true) << Pad("asides", 8, true) << Pad("free", 7, true)
         << Pad("rnd-miss", 10, true) << Pad("look-miss", 11, true) << Pad("stuck", 7, true) << Pad("traps", 7, true)
         << Pad("states", 10, true) << Pad("difficulty", 12, true) << "\n";
  std::vector<BandSums> bands;
  BandSums all{"all"};
  for (int i = 0; i < load.database.LevelsCount(); ++i) {
    const Level& level = *load.database.GetLevel(i);
    BoardGrid grid;
    std::string error;
    if (!BoardGrid::FromLevel(level, grid, &error)) {
      io.err << "error: " << file << ": level " << load.fileIndex[static_cast<std::size_t>(i)] << ": " << error << "\n";
      status = 2;
      continue;
    }
    // The one solution found here serves both the rating and the key column.
    const SolverResult r = SolveBoard(grid);
    const LevelRating rating = RateLevel(grid, r);
    io.out << Pad(std::to_string(load.fileIndex[static_cast<std::size_t>(i)]), 5) << Pad(level.name, 18)
           << Pad(std::to_string(level.size.x) + "x" + std::to_string(level.size.y), 7)
           << Pad(std::to_string(level.MovableObjectsCount()), 6, true)
           << Pad(std::to_string(level.ObstaclesCount()), 7, true) << Pad(KeyColumn(ReachKey(grid, r), r), 7, true);
    // The left part of the row is already written, so each branch must finish the line.
    if (rating.solved) {
      io.out << Pad(std::to_string(rating.par), 5, true) << Pad(std::to_string(rating.extraSwipes), 8, true)
             << Pad(Fixed(rating.meanFreeCars, 2), 7, true) << Pad(Percent(rating.randomMiss), 10, true)
             << Pad(Percent(rating.lookaheadMiss), 11, true) << Pad(std::to_string(rating.stuckPositions), 7, true)
             << Pad(Percent(rating.trapShare), 7, true) << Pad(std::to_string(rating.states), 10, true)
             << Pad(Fixed(rating.difficulty, 1), 12, true) << "\n";
      const std::string band = BandOf(level.name);
      // Only the last band is compared, so a name that returns after another band gets a second
      // row. Unsolved levels never reach this point and do not split a band.
      if (bands.empty() || bands.back().name != band) bands.push_back({band});
      bands.back().Add(rating);
      all.Add(rating);
    } else {
      io.out << Pad(r.status == SolverResult::Status::GaveUp ? "gave up" : "unsolvable", 29, true) << "\n";
      // Taking the larger value keeps an earlier 2 when a later level is merely unsolvable, which
      // counts as 1.
      status = std::max(status, r.status == SolverResult::Status::GaveUp ? 2 : 1);
    }
  }
  // Per band (consecutive levels of one name prefix) and for the whole file: the means.
  io.out << "\n" << Pad("band", 18) << Pad("levels", 8, true) << Pad("asides", 8, true) << Pad(">=1", 6, true)
         << Pad(">=3", 6, true) << Pad("most", 6, true) << Pad("rnd-miss", 10, true) << Pad("look-miss", 11, true)
         << Pad("traps", 7, true) << Pad("difficulty", 12, true) << "\n";
  auto row = [&](const BandSums& b) {
    // At least 1, so that a file without solved levels divides by one and shows zeros. Being a
    // double, it also keeps the integer counts from dividing as whole numbers.
    const double n = std::max(1, b.levels);
    io.out << Pad(b.name, 18) << Pad(std::to_string(b.levels), 8, true) << Pad(Fixed(b.asides / n, 2), 8, true)
           << Pad(Percent(b.withAside / n), 6, true) << Pad(Percent(b.withThree / n), 6, true)
           << Pad(std::to_string(b.deepest), 6, true) << Pad(Percent(b.randomMiss / n), 10, true)
           << Pad(Percent(b.lookaheadMiss / n), 11, true) << Pad(Percent(b.trapShare / n), 7, true)
           << Pad(Fixed(b.difficulty / n, 1), 12, true) << "\n";
  };
  for (const BandSums& b : bands) row(b);
  row(all);
  return status;
}
