// unpark-levels: the level content tool (see docs/levels.md).
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/levels/levels_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunLevelsTool(args, {std::cout, std::cerr, isatty(STDERR_FILENO) == 1});
}
