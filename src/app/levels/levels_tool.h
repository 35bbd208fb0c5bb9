// The commands of unpark-levels: validate, solve, generate and stats (docs/levels.md).
// Errors are printed as "error: FILE:LINE: message" (for a level: "error: FILE:LINE:
// level N: field: message"); a bad command line prints the usage. Exit status: 0 when
// all is well, 1 when a level is unsolvable, 2 for errors and bad command lines.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct ToolIo {
  std::ostream& out;
  std::ostream& err;
  bool errIsTerminal = false;  // draw the generator's progress bar on err
};

int RunLevelsTool(const std::vector<std::string>& args, ToolIo io);

// The level database shipped in the source tree (the generator's default kinds).
std::string ShippedLevelDatabasePath();
