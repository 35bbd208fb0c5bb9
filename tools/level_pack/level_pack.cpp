// level_pack LEVELS.json OUT: writes the compact form of the level database
// (level/level_database_compact.h) that the game reads at start instead of parsing the
// JSON. What the game would leave out of the JSON (each issue printed) is left out here;
// a file that is not JSON fails the build.
#include <iostream>
#include <string>

#include "level/level_database_compact.h"
#include "level/level_database_loader.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: level_pack LEVELS.json OUT\n";
    return 2;
  }
  const std::string source = argv[1], target = argv[2];
  std::string text, error;
  if (!engine::Files::Read(source, text, &error)) {
    std::cerr << "error: " << error << "\n";
    return 1;
  }
  LevelDatabaseLoad load = ParseLevelDatabase(text, source);
  for (const Korvane::DataIssue& issue : load.issues) std::cerr << (issue.IsError() ? "error: " : "warning: ") << issue.Text() << "\n";
  if (!load.parsed) return 1;
  if (!engine::Files::WriteAtomic(target, WriteCompactLevelDatabase(load.database, LevelSourceHash(text)), &error)) {
    std::cerr << "error: " << error << "\n";
    return 1;
  }
  return 0;
}
