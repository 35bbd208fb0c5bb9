// unpark-levels merge: the levels of several databases in one, in the order given, with the
// kinds of the first (matched by name); names and boards (up to symmetry) stay unique.
#include <set>

#include "app/levels/levels_commands.h"
#include "level/level_database_writer.h"
#include "level/level_symmetry.h"
#include "platform/files.h"

// Takes the first file as the base in memory, adds the levels of the others to it one by one, and
// writes the result in a single step at the end. Any load error, unknown kind or repeat returns 2
// before that step, so a failed merge leaves the output untouched. The caller must supply at least
// one file; with just one, its database is written out again.
int MergeCommand(const CommandLine& cl, ToolIo io) {
  const std::string out = cl.Get("--out");
  if (out.empty()) throw UsageError{"merge needs --out FILE"};
  LevelDatabaseLoad base = LoadAndReport(cl.files[0], io);
  if (!base.parsed || base.HasErrors()) {
    io.err << "error: " << cl.files[0] << ": not merged, it has errors\n";
    return 2;
  }
  std::set<std::string> names, boards;
  for (const Level& l : base.database.levels) {
    names.insert(l.name);
    boards.insert(CanonicalKey(l));
  }
  for (std::size_t f = 1; f < cl.files.size(); ++f) {
    const std::string& file = cl.files[f];
    LevelDatabaseLoad extra = LoadAndReport(file, io);
    if (!extra.parsed || extra.HasErrors()) {
      io.err << "error: " << file << ": not merged, it has errors\n";
      return 2;
    }
    for (Level level : extra.database.levels) {
      for (MovableObjectData& car : level.movableObjects) {
        // The kind points into `extra`, which is destroyed when this file is done, so it is looked
        // up again by name in the base. The name has to be read before the pointer is replaced.
        car.kind = base.database.FindMovableObject(car.kind->name);
        if (car.kind == nullptr) {
          io.err << "error: " << file << ": level \"" << level.name << "\": a car kind " << cl.files[0] << " lacks\n";
          return 2;
        }
      }
      for (ObstacleData& obstacle : level.obstacles) {
        obstacle.kind = base.database.FindObstacle(obstacle.kind->name);
        if (obstacle.kind == nullptr) {
          io.err << "error: " << file << ": level \"" << level.name << "\": an obstacle kind " << cl.files[0] << " lacks\n";
          return 2;
        }
      }
      // The set grows with each level accepted, so a repeat is caught within one file as well as
      // between files. A level that repeats both name and board is reported for its name.
      if (!names.insert(level.name).second) {
        io.err << "error: " << file << ": a level named \"" << level.name << "\" is already merged\n";
        return 2;
      }
      if (!boards.insert(CanonicalKey(level)).second) {
        io.err << "error: " << file << ": level \"" << level.name << "\" repeats a merged board\n";
        return 2;
      }
      base.database.levels.push_back(std::move(level));
    }
  }
  std::string error;
  if (!engine::Files::WriteAtomic(out, WriteLevelDatabase(base.database), &error)) {
    io.err << "error: " << out << ": " << error << "\n";
    return 2;
  }
  io.out << out << ": " << base.database.LevelsCount() << " levels\n";
  return 0;
}
