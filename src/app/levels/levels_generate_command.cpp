// unpark-levels generate: new solvable levels, de-duplicated against a database, rated,
// in the sawtooth order, with a progress bar on a terminal.
#include <set>

#include "app/levels/levels_commands.h"
#include "level/level_database_writer.h"
#include "level/level_generator.h"
#include "level/level_symmetry.h"
#include "platform/files.h"

namespace {

// Turns the command line into generator options, makes the levels in memory and writes a database
// once the whole batch has passed its checks. Option errors are thrown before the database is
// read. The database then supplies the car kinds, the board keys to avoid and the names already
// taken. A name clash or a short batch ends the command with status 2 before the output step, so
// the target stays as it was. The result goes back into the source database, to another file or to
// standard output.
engine::Vector2Int ParseSize(const std::string& text) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) throw UsageError{"--size must be WxH, not \"" + text + "\""};
  return {ParseInt(text.substr(0, x), "--size width", 3, BoardGrid::kMaxSide),
          ParseInt(text.substr(x + 1), "--size depth", 3, BoardGrid::kMaxSide)};
}

// A single number sets both ends: "8" gives lo = hi = 8, while "6-10" gives 6 and 10.
void ParseRange(const std::string& text, int& lo, int& hi) {
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) {
    lo = hi = ParseInt(text, "--cars", 1, BoardGrid::kMaxCars);
    return;
  }
  lo = ParseInt(text.substr(0, dash), "--cars", 1, BoardGrid::kMaxCars);
  // The lower end just parsed is the minimum here, so "10-6" asks for a number from 10 up.
  hi = ParseInt(text.substr(dash + 1), "--cars", lo, BoardGrid::kMaxCars);
}

void DrawProgress(std::ostream& err, const GeneratorProgress& p) {
  constexpr int kWidth = 30;
  // Integer division rounds down: 7 of 20 made gives 7 * 30 / 20 = 10 marks and 20 dots. A count
  // of zero shows a full bar instead of dividing by it. `made` must not exceed `count`, or the
  // number of dots turns negative and wraps in the cast.
  const int filled = p.count > 0 ? p.made * kWidth / p.count : kWidth;
  err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
      << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] " << p.made << "/" << p.count
      << " made, " << p.rejected << " rejected, most asides " << p.bestAsides << "   " << std::flush;
}

}  // namespace

int GenerateCommand(const CommandLine& cl, ToolIo io) {
  if (!cl.Has("--count") || !cl.Has("--seed")) throw UsageError{"generate needs --count and --seed"};
  if (cl.Has("--append") && cl.Has("--out")) throw UsageError{"--append and --out exclude each other"};
  GeneratorOptions o;
  o.count = ParseInt(cl.Get("--count"), "--count", 1, 10000);
  o.seed = static_cast<std::uint64_t>(ParseInt(cl.Get("--seed"), "--seed", 0, 2147483647));
  if (cl.Has("--size")) o.size = ParseSize(cl.Get("--size"));
  if (cl.Has("--cars")) ParseRange(cl.Get("--cars"), o.minCars, o.maxCars);
  o.minPar = ParseInt(cl.Get("--min-par", "1"), "--min-par", 1, 200);
  o.minAsides = ParseInt(cl.Get("--min-asides", "0"), "--min-asides", 0, 100);
  o.climbSteps = ParseInt(cl.Get("--steps", "400"), "--steps", 0, 100000);
  o.attemptsPerLevel = ParseInt(cl.Get("--attempts", "12"), "--attempts", 1, 10000);
  o.maxStates = static_cast<std::size_t>(ParseInt(cl.Get("--max-states", "400000"), "--max-states", 1000, 50000000));
  if (cl.Has("--rings")) o.rings = ParseInt(cl.Get("--rings"), "--rings", 0, 12);
  o.namePrefix = cl.Get("--name", "gen-" + std::to_string(o.seed));
  // Allows two cells per car: a 6x6 board has 36, so 18 cars pass and 19 do not. It must follow
  // both --size and --cars, as either may have replaced a default.
  if (o.maxCars * 2 > o.size.x * o.size.y) throw UsageError{"--cars: that many cars do not fit the board"};

  const std::string dbPath = cl.Get("--db", ShippedLevelDatabasePath());
  LevelDatabaseLoad load = LoadAndReport(dbPath, io);
  if (!load.parsed || load.database.movableObjects.empty()) {
    io.err << "error: " << dbPath << ": no car kinds to build levels from\n";
    return 2;
  }
  // Appending rewrites the whole file from what was loaded, so a file with errors is refused.
  // Without --append the same errors are tolerated, as long as there are car kinds.
  if (cl.Has("--append") && load.HasErrors()) {
    io.err << "error: " << dbPath << ": not appended to, it has errors\n";
    return 2;
  }
  std::set<std::string> known, names;
  for (const Level& l : load.database.levels) {
    known.insert(CanonicalKey(l));
    names.insert(l.name);
  }
  // Stays empty when err is not a terminal, which keeps carriage returns out of logs.
  std::function<void(const GeneratorProgress&)> progress;
  if (io.errIsTerminal) progress = [&](const GeneratorProgress& p) { DrawProgress(io.err, p); };
  std::vector<GeneratedLevel> made = GenerateLevels(load.database, o, known, progress);
  if (io.errIsTerminal) io.err << "\n";

  for (const GeneratedLevel& g : made) {
    if (names.count(g.level.name) != 0) {
      io.err << "error: " << dbPath << ": a level named \"" << g.level.name << "\" exists; choose another --name\n";
      return 2;
    }
  }
  // With neither option the database text itself goes to standard output, so the table moves to
  // err to keep it out of that text.
  std::ostream& table = cl.Has("--append") || cl.Has("--out") ? io.out : io.err;
  for (const GeneratedLevel& g : made) {
    // The percentages are rounded to the nearest whole (0.126 becomes 13), but the difficulty is
    // cut to one decimal (3.47 becomes 3.4).
    table << g.level.name << ": " << g.level.size.x << "x" << g.level.size.y << ", " << g.rating.cars
          << " cars, par " << g.rating.par << " (+" << g.rating.extraSwipes << " asides), random player misses "
          << static_cast<int>(g.rating.randomMiss * 100 + 0.5) << "%, lookahead player "
          << static_cast<int>(g.rating.lookaheadMiss * 100 + 0.5) << "%, " << g.rating.states
          << " states, difficulty " << static_cast<int>(g.rating.difficulty * 10) / 10.0 << "\n";
  }
  if (static_cast<int>(made.size()) < o.count) {
    // Nothing is written: a short database would pass for a full one.
    io.err << "error: generated " << made.size() << " of " << o.count
           << " levels; try more --attempts or --steps, other --cars, a lower --min-par or --min-asides\n";
    return 2;
  }

  LevelDatabase out;
  LevelDatabase* target = &load.database;
  if (!cl.Has("--append")) {
    // A database of its own: the same kinds (levels point at them) and the new levels.
    target = &out;
    out.movableObjects = std::move(load.database.movableObjects);
    out.obstacles = std::move(load.database.obstacles);
  }
  // Moves the levels out of `made`, so the name check and the table, which read them, have to come
  // first.
  for (GeneratedLevel& g : made) target->levels.push_back(std::move(g.level));
  const std::string text = WriteLevelDatabase(*target);
  const std::string path = cl.Has("--append") ? dbPath : cl.Get("--out");
  if (path.empty()) {
    io.out << text;
    return 0;
  }
  std::string error;
  if (!engine::Files::WriteAtomic(path, text, &error)) {
    io.err << "error: " << path << ": " << error << "\n";
    return 2;
  }
  return 0;
}
